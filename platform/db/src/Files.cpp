/*
 * Implements the crash-safe file operations with POSIX calls. copyFileDurably creates the
 * destination exclusively and moves the data through copyOpenFile and copyChunk. Each chunk's
 * writeback is started as soon as it is written, and a single fsync at the end waits for all of
 * it. linkFile and replaceFileAtomically change a folder entry, then flush that folder through
 * syncPath so the entry survives a power cut. Failures become Provider errors carrying the
 * system's message, built by fileError.
 */
#include "db/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "db/Error.h"

namespace db {

namespace {

// The message joins the action, the quoted path and strerror's text, for example Cannot open
// "a.mqd": No such file or directory.
Error fileError(const std::string& what, const std::filesystem::path& file, int error) {
    return Error(ErrorKind::Provider, errnum::kProvider,
                 what + " \"" + file.string() + "\": " + std::strerror(error));
}

// Opens the path only to fsync it. Callers pass O_RDONLY for a file and O_RDONLY | O_DIRECTORY for
// a folder.
void syncPath(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        throw fileError("Cannot open", path, errno);
    }
    const int rc = ::fsync(fd);
    // errno is saved before close, because close may overwrite it and the error reported must be
    // the one fsync gave.
    const int error = errno;
    ::close(fd);
    if (rc != 0) {
        throw fileError("Cannot flush", path, error);
    }
}

// Large enough that the calls cost nothing beside the copying, small enough that the disk starts
// writing early.
constexpr std::size_t kCopyChunk = std::size_t{16} << 20;

// Owns one descriptor and closes it when it goes out of scope. A negative value, from a failed
// open, is never closed. Copying is deleted so the descriptor is closed exactly once.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// The kernel copies without the data passing through this process, where it can; a file system
// that cannot (another file system, an old kernel) is copied through a buffer.
ssize_t copyChunk(int in, int out, std::vector<char>& buffer) {
    // An empty buffer means the kernel copy is still in use. Once the fallback has sized the
    // buffer, every later call goes straight to read and write.
    if (buffer.empty()) {
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, kCopyChunk, 0);
        // Only these four errors switch to the buffer. Any other error returns -1 with errno
        // intact. A return of 0 means the end of the source.
        if (copied >= 0 || (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)) {
            return copied;
        }
        buffer.resize(std::size_t{1} << 20);
    }
    // A read error gives got = -1, which skips the loop and is returned with read's errno.
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    // Short writes are resumed from where they stopped. If 600,000 of 1,048,576 bytes go out, the
    // next write sends the remaining 448,576.
    for (ssize_t written = 0; written < got;) {
        const ssize_t n = ::write(out, buffer.data() + written, static_cast<std::size_t>(got - written));
        if (n > 0) {
            written += n;
        } else if (n == 0 || errno != EINTR) {
            // A write that returns 0 sets no errno, so EIO is set for the caller to report. EINTR
            // is retried.
            errno = n == 0 ? EIO : errno;
            return -1;
        }
    }
    return got;
}

void copyOpenFile(int in, int out, const std::filesystem::path& destination) {
    std::vector<char> buffer;
    // Both files are written from their start in order, so done is also the destination offset of
    // the next chunk.
    off_t done = 0;
    for (;;) {
        const ssize_t copied = copyChunk(in, out, buffer);
        // An interrupted chunk is simply tried again.
        if (copied < 0 && errno == EINTR) {
            continue;
        }
        if (copied < 0) {
            throw fileError("Cannot write", destination, errno);
        }
        if (copied == 0) {
            break;
        }
        // Only starts the writing; the flush below waits for it.
        ::sync_file_range(out, done, copied, SYNC_FILE_RANGE_WRITE);
        done += copied;
    }
    // This flush waits for every range that sync_file_range only started.
    if (::fsync(out) != 0) {
        throw fileError("Cannot flush", destination, errno);
    }
}

}  // namespace

void copyFileDurably(const std::filesystem::path& source, const std::filesystem::path& destination) {
    const FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) {
        throw fileError("Cannot open", source, errno);
    }
    // The source's status supplies the permission bits for the new file.
    struct stat status {};
    if (::fstat(in.get(), &status) != 0) {
        throw fileError("Cannot read", source, errno);
    }
    // O_EXCL makes open fail if the destination exists, so nothing is overwritten. The mode takes
    // the source's permission bits, for example 0644.
    const FileDescriptor out(
        ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 0777));
    // This throw comes before the try, so a file already holding the destination's name is not
    // removed.
    if (out.get() < 0) {
        throw fileError("Cannot create", destination, errno);
    }
    // From here on the destination is this call's own file, and it is removed if copying or
    // flushing fails.
    try {
        copyOpenFile(in.get(), out.get(), destination);
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(destination, ec);
        throw;
    }
}

void syncFile(const std::filesystem::path& file) {
    syncPath(file, O_RDONLY);
}

bool linkFile(const std::filesystem::path& source, const std::filesystem::path& destination) {
    // Any link failure, including an existing destination, gives false without raising.
    if (::link(source.c_str(), destination.c_str()) != 0) {
        return false;
    }
    // A bare name such as b.mqd has no parent path, so the current folder is flushed.
    const std::filesystem::path folder = destination.has_parent_path() ? destination.parent_path() : ".";
    syncPath(folder, O_RDONLY | O_DIRECTORY);
    return true;
}

void replaceFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::error_code ec;
    // A rename between two names of one file succeeds without doing anything, leaving both names.
    if (std::filesystem::equivalent(source, target, ec)) {
        // Unlinking source leaves the file under target's name alone, which is what a rename would
        // leave.
        if (::unlink(source.c_str()) != 0) {
            throw fileError("Cannot remove", source, errno);
        }
    } else if (std::rename(source.c_str(), target.c_str()) != 0) {
        throw fileError("Cannot move \"" + source.string() + "\" to", target, errno);
    }
    // The rename itself is atomic; flushing the folder makes it survive a power cut.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    syncPath(folder, O_RDONLY | O_DIRECTORY);
}

}  // namespace db
