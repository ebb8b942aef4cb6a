/*
 * Makes a directory under the system's temporary path when constructed and deletes it with
 * everything in it when destroyed.
 */
#pragma once
// A fresh directory per test, removed afterwards; unique even across parallel runs.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace mocheng::update::test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mocheng-update-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // Passing ec selects the overload that reports a failed removal there instead of throwing
        // out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace mocheng::update::test
