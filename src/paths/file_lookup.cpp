/*
 * Finds the program's files in an ordered list of directories: the program's own first, then the
 * user's data directory, then the system-wide ones. SearchPath gets the latter two from
 * dataDirectories, which reads the XDG variables, and the first directory holding a regular file
 * of the name wins.
 */
#include "paths/file_lookup.h"

#include <cstdlib>
#include <system_error>

namespace mocheng::paths {

namespace {

constexpr std::string_view kSubdirectory = "mocheng";
constexpr std::string_view kDefaultDataDirs = "/usr/local/share/:/usr/share/";

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

// A usable value: set, not empty and absolute.
std::optional<std::filesystem::path> absolute(const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::nullopt;
    std::filesystem::path p(*value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

} // namespace

XdgVariables XdgVariables::fromProcess() {
    // The values go in by position and share one type, so a changed order would still compile.
    return {variable("XDG_DATA_HOME"), variable("HOME"), variable("XDG_DATA_DIRS")};
}

std::vector<std::filesystem::path> dataDirectories(const XdgVariables& v) {
    std::vector<std::filesystem::path> dirs;
    // A relative or empty XDG_DATA_HOME counts as unset, and HOME is tried instead.
    if (auto home = absolute(v.dataHome)) {
        dirs.push_back(*home / kSubdirectory);
    } else if (auto user = absolute(v.home)) {
        dirs.push_back(*user / ".local" / "share" / kSubdirectory);
    }

    const std::string_view list = v.dataDirs && !v.dataDirs->empty() ? std::string_view(*v.dataDirs) : kDefaultDataDirs;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        // Without this, end + 1 would wrap to 0 and the loop start over. For "/a::/b" the pieces
        // are "/a", an empty one that absolute drops, and "/b"; start then becomes 7, past the
        // size of 6.
        if (end == std::string_view::npos) end = list.size();
        if (auto dir = absolute(std::string(list.substr(start, end - start)))) dirs.push_back(*dir / kSubdirectory);
        start = end + 1;
    }
    return dirs;
}

SearchPath SearchPath::forProgram(const std::filesystem::path& programDir) {
    return {programDir, dataDirectories(XdgVariables::fromProcess())};
}

std::vector<std::filesystem::path> SearchPath::directories() const {
    std::vector<std::filesystem::path> all;
    // An empty directory would make the candidate a bare name, looked up in the working directory.
    if (!programDir.empty()) all.push_back(programDir);
    all.insert(all.end(), dataDirs.begin(), dataDirs.end());
    return all;
}

std::optional<std::filesystem::path> SearchPath::find(std::string_view name) const {
    for (const auto& dir : directories()) {
        std::filesystem::path candidate = dir / name;
        std::error_code ec;
        // With ec given, a directory that can't be examined doesn't throw; the search moves on to
        // the next.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::filesystem::path SearchPath::fileOrDefault(std::string_view commandLine, std::string_view name) const {
    // Returned without a check that it exists, as is the fallback below, so opening the result may
    // still fail.
    if (!commandLine.empty()) return std::filesystem::path(commandLine);
    if (auto found = find(name)) return *found;
    return programDir / name;
}

std::string SearchPath::describe() const {
    std::string text;
    for (const auto& dir : directories()) {
        if (!text.empty()) text += ", ";
        text += dir.string();
    }
    return text;
}

} // namespace mocheng::paths
