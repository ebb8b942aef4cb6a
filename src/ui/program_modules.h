#pragma once
// The desktop program's modules: the calendar writer (libical), the diagram files (Qt
// Svg), printing (Qt Print Support) and the network (Qt Network and OpenSSL, for the
// update and the web area) are shared objects loaded on first use from the module
// directory beside the executable, the one mocheng-cli loads its own from.

#include "update/net/network_services.h"

#include <filesystem>

namespace mocheng::ui {

// The module directory of the running program.
std::filesystem::path programModuleDir();

// The network module's functions, loaded at the first call of one of them (from any
// thread). Without the module every request fails, as if the network could not be
// reached, and the reason is written to the log once. First asked for on the main thread.
const update::NetworkServices& programNetworkServices();

} // namespace mocheng::ui
