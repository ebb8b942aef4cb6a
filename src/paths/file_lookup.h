#pragma once
// Where the programs find their files (the data file kelu.dll, the announcement page, the
// theme): a path given on the command line first, then beside the executable, then the
// user's and the system's data directories of the XDG base directory rules, each with a
// "mocheng" subdirectory. The working directory is never searched.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mocheng::paths {

// The environment variables the lookup reads; nullopt = unset.
struct XdgVariables {
    std::optional<std::string> dataHome; // XDG_DATA_HOME
    std::optional<std::string> home;     // HOME
    std::optional<std::string> dataDirs; // XDG_DATA_DIRS

    static XdgVariables fromProcess();
};

// The data directories after the executable's own: $XDG_DATA_HOME/mocheng (by default
// ~/.local/share/mocheng), then each entry of $XDG_DATA_DIRS with /mocheng (by default
// /usr/local/share and /usr/share). Relative entries are ignored, as the XDG rules say.
std::vector<std::filesystem::path> dataDirectories(const XdgVariables& variables);

// Every directory searched, in order: `programDir` first, then the data directories.
struct SearchPath {
    std::filesystem::path programDir;
    std::vector<std::filesystem::path> dataDirs;

    // The running program's: its directory and the process environment.
    static SearchPath forProgram(const std::filesystem::path& programDir);

    std::vector<std::filesystem::path> directories() const;

    // The first regular file `name` (a relative path such as "kelu.dll") in the search
    // path; nullopt when no directory holds one.
    std::optional<std::filesystem::path> find(std::string_view name) const;

    // `commandLine` when given; else the first `name` found; else `name` beside the
    // executable, so that opening it names the place a user expects.
    std::filesystem::path fileOrDefault(std::string_view commandLine, std::string_view name) const;

    // The directories, joined by ", ", for a message that says where a file was looked for.
    std::string describe() const;
};

} // namespace mocheng::paths
