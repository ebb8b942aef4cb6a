/*
 * Opens a data file and keeps its descriptor only once it has proved to be a regular file. The
 * constructor ends either with fd_ and size_ set or with error_ filled and fd_ still -1, which
 * readAt and map test before anything else. Both check their ranges against the size taken at
 * opening.
 */
#include "data/mapped_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mocheng::data {
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

} // namespace

MappedFile::MappedFile(const std::filesystem::path& path) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means that a part of the path is not a directory, so the file cannot be there
        // either.
        missing_ = errno == ENOENT || errno == ENOTDIR;
        error_ = missing_ ? "data file not found: " + path.string()
                          : "cannot open the data file: " + path.string() + ": " + std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The message is built before the close, which may change errno.
        error_ = "cannot read the data file: " + path.string() + ": " + std::strerror(errno);
        ::close(fd);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        error_ = "the data file is " + std::string(kindOf(st.st_mode)) + ", not a regular file: " + path.string();
        ::close(fd);
        return;
    }
    fd_ = fd;
    size_ = static_cast<std::size_t>(st.st_size);
}

MappedFile::~MappedFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool MappedFile::readAt(std::size_t offset, std::size_t n, char* out) const {
    // Subtracting instead of adding offset and n avoids overflow, and the test before it keeps the
    // difference from wrapping. With size 80 and offset 76, n = 4 passes and n = 5 fails.
    if (fd_ < 0 || offset > size_ || n > size_ - offset) return false;
    while (n > 0) {
        const ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        // A result of 0 means the file now ends before size_; out may then be partly filled.
        if (got <= 0) return false;
        out += got;
        offset += static_cast<std::size_t>(got);
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

std::shared_ptr<const char> MappedFile::map(std::size_t n, bool populate) {
    if (fd_ < 0 || n == 0 || n > size_) return nullptr;
    int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
    if (populate) flags |= MAP_POPULATE; // every page is read at open: fault them in in one go
#endif
    void* p = ::mmap(nullptr, n, PROT_READ, flags, fd_, 0);
    if (p == MAP_FAILED) return nullptr;
    // The deleter keeps n because munmap needs the length. The mapping does not depend on the
    // descriptor, so it stays valid after this object is destroyed.
    return std::shared_ptr<const char>(static_cast<const char*>(p),
                                       [n](const char* q) { ::munmap(const_cast<char*>(q), n); });
}

} // namespace mocheng::data
