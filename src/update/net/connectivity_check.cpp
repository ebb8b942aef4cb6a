#include "update/net/connectivity_check.h"

#include <QThread>

namespace mocheng::update {

ConnectivityCheck::ConnectivityCheck(const NetworkServices& network) : network_(network) {}

ConnectivityCheck::~ConnectivityCheck() {
    // The program is ending: it need not wait for the site's answer.
    cancel_.cancel();
    if (worker_) worker_->wait();
}

void ConnectivityCheck::start(const QUrl& siteRoot, std::chrono::milliseconds timeout) {
    if (worker_) return;
    worker_.reset(QThread::create([this, siteRoot, timeout] { checkConnection(siteRoot, timeout); }));
    worker_->start();
}

void ConnectivityCheck::checkConnection(const QUrl& siteRoot, std::chrono::milliseconds timeout) {
    online_.store(0, std::memory_order_release);
    finished_.store(0, std::memory_order_release);
    // The worker has its own network manager and event loop inside probeUrl.
    if (!siteRoot.isEmpty() && network_.probe(siteRoot, timeout, &cancel_)) online_.store(1, std::memory_order_release);
    finished_.store(1, std::memory_order_release);
}

} // namespace mocheng::update
