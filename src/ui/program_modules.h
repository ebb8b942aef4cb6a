#pragma once
// The desktop program's modules: the calendar writer (libical) and the diagram files
// (Qt Svg) are shared objects loaded on first use from the module directory beside the
// executable, the one mocheng-cli loads them from.

#include <filesystem>

namespace mocheng::ui {

// The module directory of the running program.
std::filesystem::path programModuleDir();

} // namespace mocheng::ui
