#pragma once
// The one place that opens an address on the maker's servers: every request asks for a
// fresh copy ("Accept: */*", no cache, reload) and gives up after an idle timeout and an
// overall deadline, so that neither a stalled nor a trickling server can hang the caller.
// Only http and https addresses are opened.
//
// Both calls block the caller but keep its event loop running (the window stays live),
// so the caller must guard against being entered again while one runs.

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace mocheng::update {

// Ends running fetches from outside (a cancel button, the window closing): a fetch that
// sees it fails at once, and every later one fails before it starts until reset().
// cancel() may be called from any thread.
class FetchCancel : public QObject {
    Q_OBJECT
public:
    void cancel();
    void reset() { cancelled_.store(false, std::memory_order_release); }
    bool isCancelled() const { return cancelled_.load(std::memory_order_acquire); }

signals:
    void cancelled();

private:
    std::atomic<bool> cancelled_{false};
};

QNetworkRequest makeRequest(const QUrl& url, std::chrono::milliseconds timeout);

// Makes the network manager of each request (one per request, on the caller's thread).
// Null restores the default, which uses the system's proxy settings. A seam for the fuzz
// target that answers from memory; set it before any request runs.
using NetworkManagerFactory = std::function<std::unique_ptr<QNetworkAccessManager>()>;
void setNetworkManagerFactory(NetworkManagerFactory factory);

// Whether the address answers with a success status. Only the response head is awaited,
// and the whole probe is bounded by `timeout`.
bool probeUrl(const QUrl& url, std::chrono::milliseconds timeout, const FetchCancel* cancel = nullptr);

inline constexpr std::chrono::milliseconds kDefaultDeadline{300000};

struct DownloadOptions {
    std::chrono::milliseconds timeout{15000};              // connecting, and silence between received bytes
    std::chrono::milliseconds deadline = kDefaultDeadline; // the whole request, however it trickles
    qint64 maxBytes = 256LL * 1024 * 1024;                 // a larger body fails the download
    const FetchCancel* cancel = nullptr;                   // set: cancelling it fails the download
    // Called as bytes arrive (total -1 when unknown); returning false cancels.
    std::function<bool(qint64 received, qint64 total)> progress;
};

inline constexpr int kDownloadOk = 0;
inline constexpr int kDownloadFailed = -1;

// Saves the body at `url` to `localPath`: 0 when the whole file was saved, -1 otherwise.
// The body goes to disk in chunks; an existing file is replaced only by a complete one.
int downloadFile(const QUrl& url, const QString& localPath, const DownloadOptions& options);

} // namespace mocheng::update
