// File operations that must survive a crash: a file flushed to disk, and one file put in the place of
// another in a single step, so that a reader sees either the old or the new file, never neither.
#pragma once

#include <filesystem>

namespace db {

// Flushes the file's contents to disk; raises Error on failure.
void syncFile(const std::filesystem::path& file);
// Copies source into a new file destination, which must not exist, and flushes it to disk. Written
// parts are handed to the disk while later ones are still copied, so that the flush at the end
// waits for little. Raises Error on failure, removing a partly written destination.
void copyFileDurably(const std::filesystem::path& source, const std::filesystem::path& destination);
// Gives source the second name destination, which must not exist, and flushes the folder. False,
// with nothing made, where the file system refuses (one name per file, another device).
bool linkFile(const std::filesystem::path& source, const std::filesystem::path& destination);
// Renames source over target atomically and flushes the folder; raises Error on failure, leaving
// both files as they were. Where both are names of one file, source's name is dropped.
void replaceFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace db
