#include "update/net/network_services.h"

namespace mocheng::update {

void FetchCancel::cancel() {
    if (!cancelled_.exchange(true, std::memory_order_acq_rel)) emit cancelled();
}

} // namespace mocheng::update
