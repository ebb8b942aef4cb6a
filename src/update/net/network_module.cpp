#include "update/net/http_fetch.h"

extern "C" __attribute__((visibility("default"))) const mocheng::update::NetworkServices*
mocheng_network_services(int abi)
{
    using namespace mocheng::update;
    return abi == kNetworkServicesAbi ? &linkedNetworkServices() : nullptr;
}

// The entry's type is the one the loader casts to.
static_assert(std::is_same_v<decltype(&mocheng_network_services), mocheng::update::NetworkModuleEntry>);
