#pragma once
// A data file opened for reading: a regular file only (a FIFO, a directory or a device is
// refused before anything is read from it, so nothing waits on a writer), read at chosen
// offsets, and mapped read-only over a chosen prefix. The one platform file of the data
// layer (POSIX).

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace mocheng::data {

class MappedFile {
public:
    // Opens `path`. On failure `error()` says why in one line, and `missing()` tells a
    // file that is not there from one that cannot be used.
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    bool missing() const { return missing_; }
    const std::string& error() const { return error_; }
    std::size_t size() const { return size_; }

    // Reads `n` bytes at `offset` into `out`; false when the file does not hold them.
    bool readAt(std::size_t offset, std::size_t n, char* out) const;

    // Maps the first `n` bytes (n <= size(), n > 0) read-only; null on failure. The
    // mapping lives as long as the returned pointer's owner. `populate`: every page is
    // about to be read, so all are faulted in at once; otherwise each when first touched.
    std::shared_ptr<const char> map(std::size_t n, bool populate);

private:
    int fd_ = -1;
    std::size_t size_ = 0;
    bool missing_ = false;
    std::string error_;
};

} // namespace mocheng::data
