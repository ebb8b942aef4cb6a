#pragma once
// The start-up check whether the maker's web site can be reached, run on a worker
// thread so that the window never waits for the network. The worker writes two flags,
// each once from 0 to 1; the query page's timer reads them.

#include "update/net/network_services.h"

#include <QUrl>

#include <atomic>
#include <chrono>
#include <memory>

class QThread;

namespace mocheng::update {

class ConnectivityCheck {
public:
    explicit ConnectivityCheck(const NetworkServices& network);
    // Cancels a running probe and waits for the worker to end.
    ~ConnectivityCheck();
    ConnectivityCheck(const ConnectivityCheck&) = delete;
    ConnectivityCheck& operator=(const ConnectivityCheck&) = delete;

    // Starts the worker (once). An empty address gives "finished, offline" at once.
    void start(const QUrl& siteRoot, std::chrono::milliseconds timeout);

    bool online() const { return online_.load(std::memory_order_acquire) != 0; }
    bool finished() const { return finished_.load(std::memory_order_acquire) != 0; }

    // Ends a running probe at once (offline); the worker then finishes.
    void cancel() { cancel_.cancel(); }

private:
    void checkConnection(const QUrl& siteRoot, std::chrono::milliseconds timeout);

    const NetworkServices& network_;
    std::atomic<int> online_{0};
    std::atomic<int> finished_{0};
    FetchCancel cancel_;
    std::unique_ptr<QThread> worker_;
};

} // namespace mocheng::update
