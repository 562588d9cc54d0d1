#include "appdata/Compaction.h"

#include <array>
#include <string_view>
#include <system_error>

#include "appdata/AppError.h"
#include "appdata/DataFolder.h"
#include "appdata/ErrorLog.h"
#include "appdata/ProcNames.h"
#include "db/Connection.h"
#include "db/Files.h"

namespace tarnwick {

namespace {

// True when the engine reads the file as a sound database. The quick check reads every page and
// every record but no index against its table, which is enough to find a file cut short or counted
// wrongly, at a fraction of the full check's cost.
bool isSoundDatabase(const std::filesystem::path& file) {
    try {
        db::Connection check = db::Connection::openReadOnly(file);
        return check.query("PRAGMA quick_check").textOrEmpty(0) == "ok";
    } catch (...) {
        return false;
    }
}

// A backup is put back only when it is a readable database; a damaged one stays where it is for the
// user to rescue, and start-up then reports the missing database.
bool restoreBackup(const std::filesystem::path& backup, const std::filesystem::path& database) {
    if (!isSoundDatabase(backup)) {
        return false;
    }
    try {
        db::replaceFileAtomically(backup, database);
        return true;
    } catch (...) {
        return false;
    }
}

// Files the engine keeps beside a database while it is changed: a write-ahead log and its index,
// or a rollback journal. A copy renamed over the database would meet them at the next open: the log
// would be replayed, or the journal rolled back, onto a file they do not belong to.
constexpr std::array<std::string_view, 3> kJournalSuffixes = {"-wal", "-shm", "-journal"};

std::vector<std::filesystem::path> journalFiles(const std::filesystem::path& database) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (std::string_view suffix : kJournalSuffixes) {
        std::filesystem::path file = database;
        file += suffix;
        if (std::filesystem::exists(file, ec)) {
            found.push_back(std::move(file));
        }
    }
    return found;
}

// Lets the engine settle a database that a crash left with a journal: an ordinary read-write open
// rolls a hot journal back, or checkpoints a write-ahead log into the file and removes it. True
// when nothing is left beside the database; otherwise the reason is logged.
bool settleJournal(const std::filesystem::path& database) {
    if (journalFiles(database).empty()) {
        return true;
    }
    std::string why;
    try {
        db::Connection::openExisting(database).close();
    } catch (const std::exception& e) {
        why = std::string(" (") + e.what() + ")";
    }
    const std::vector<std::filesystem::path> left = journalFiles(database);
    if (left.empty()) {
        return true;
    }
    WriteErrorLog("The market database was not compacted: \"" + left.front().filename().string() +
                      "\" is still beside it" + why + ".",
                  errnum::kApplicationDefined, procname::kCompactAtStart);
    return false;
}

}  // namespace

// A full compaction runs when at least one page in this many is free.
constexpr std::int64_t kReclaimWorthShare = 64;

bool CompactMarketDatabase(const std::string& Source, const std::string& Destination,
                           const std::string& /*SystemDatabase*/, const std::string& /*UserId*/,
                           const std::string& /*Password*/, std::int32_t /*EngineType*/) {
    try {
        // Opened for writing although nothing is written to it: copying into a new file, the engine
        // then writes the copy's pages in order, each once; from a read-only open it writes them out of
        // order and reads many back, several times slower and into a larger file.
        db::Connection source = db::Connection::openExisting(Source);
        // A file with next to no free pages would come out of a full compaction hardly smaller, only
        // seconds later on a large market: the file itself is the same database. A second name of it
        // stands in for the copy where the file system allows one, as moving it back over the
        // database then writes nothing; else a copy. The work table alone leaves a few hundred free
        // pages after most sessions, a sliver of a market of many years.
        if (source.freePageCount() * kReclaimWorthShare < source.pageCount()) {
            if (!source.linkInto(Destination)) {
                source.copyInto(Destination);
            }
            return true;
        }
        source.vacuumInto(Destination);
    } catch (...) {
        return false;
    }
    // A damaged database (its last page cut short, its free pages miscounted) can be rebuilt into a
    // copy that no longer reads, with no error on the way; such a copy must never replace it.
    if (!isSoundDatabase(Destination)) {
        std::error_code ec;
        std::filesystem::remove(Destination, ec);
        return false;
    }
    return true;
}

CompactionResult CompactAtStart(const std::filesystem::path& folder, const Compactor& compact) {
    const std::filesystem::path database = folder / kDatabaseFileName;
    const std::filesystem::path backup = folder / kBackupFileName;
    std::error_code ec;
    if (!std::filesystem::exists(database, ec)) {
        if (!std::filesystem::exists(backup, ec) || !restoreBackup(backup, database)) {
            return CompactionResult::Missing;
        }
    }
    std::filesystem::remove(backup, ec);
    if (ec || !settleJournal(database)) {
        return CompactionResult::Failed;
    }
    bool compacted = false;
    try {
        compacted = compact(database.string(), backup.string(), (folder / kSystemDatabaseFileName).string(),
                            kDatabaseUser, kDatabasePassword, 0);
        if (compacted) {
            db::replaceFileAtomically(backup, database);
        }
    } catch (...) {
        compacted = false;
    }
    if (!compacted) {
        std::filesystem::remove(backup, ec);
        return CompactionResult::Failed;
    }
    return CompactionResult::Compacted;
}

}  // namespace tarnwick
