#pragma once
// The parts of the programs that need large libraries (the diagram renderer with Qt Svg,
// the calendar writer with libical) are modules loaded only when first used, so that the
// programs start without them. A module is looked for in one fixed directory, found from
// the executable's own place, never by the loader's search path.

#include <filesystem>
#include <string>
#include <string_view>

namespace mocheng::paths {

// The installed programs' module directory relative to the executable's directory; the
// build tree mirrors it.
std::filesystem::path moduleDirFor(const std::filesystem::path& programDir);

struct ModuleEntry {
    void* function = nullptr; // the entry point, or nullptr
    std::string error;        // one line: which module and why it did not load
};

// Loads `file` from `dir` (which must be absolute) and finds `symbol` in it. A loaded
// module stays loaded until the process ends.
ModuleEntry loadModuleEntry(const std::filesystem::path& dir, std::string_view file, const char* symbol);

} // namespace mocheng::paths
