#pragma once
// What the update and the web area ask of the network and of OpenSSL, as a table of
// functions. The desktop program takes the table from a module (mocheng_network.so),
// loaded when the first request is made, so that it starts without Qt Network and
// libcrypto; the tests and the fuzz target take the same functions linked in
// (http_fetch.h). This header needs Qt Core only.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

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

// A page for the web area, fetched while the caller's event loop runs.
struct PageFetchOptions {
    int timeoutMs = 10000;  // connecting, and silence between received bytes
    int deadlineMs = 60000; // the whole of it
    qint64 maxBytes = 4 * 1024 * 1024;
};

struct PageReply {
    bool ok = false;
    QByteArray body;
    QByteArray contentType; // the Content-Type header
    QUrl url;               // where the page came from, after redirects
};

// Called once, when the fetch has ended, unless the fetch was deleted first.
using PageDone = std::function<void(const PageReply&)>;

// Raised whenever NetworkServices or the types it passes change, so that a module of
// another build is refused.
inline constexpr int kNetworkServicesAbi = 1;

struct NetworkServices {
    int abi = kNetworkServicesAbi;
    // Whether the address answers with a success status (http_fetch.h: probeUrl).
    bool (*probe)(const QUrl& url, std::chrono::milliseconds timeout, const FetchCancel* cancel) = nullptr;
    // Saves the body at `url` to `localPath`: kDownloadOk or kDownloadFailed (downloadFile).
    int (*download)(const QUrl& url, const QString& localPath, const DownloadOptions& options) = nullptr;
    // The Ed25519 check of a downloaded file (signature.h: verifyFileSignature).
    bool (*verifySignature)(const std::filesystem::path& file, const std::filesystem::path& signatureFile,
                            std::span<const std::byte> publicKey) = nullptr;
    // Starts fetching a page and returns the fetch, a child of `parent`; deleting it ends
    // the fetch without a call of `done`. Null when nothing could be started.
    QObject* (*fetchPage)(const QUrl& url, const PageFetchOptions& options, QObject* parent, PageDone done) = nullptr;
};

inline constexpr std::string_view kNetworkModuleFile = "mocheng_network.so";
inline constexpr const char* kNetworkModuleEntry = "mocheng_network_services";

// The module's entry: its table when `abi` is the module's own, otherwise null.
using NetworkModuleEntry = const NetworkServices* (*)(int abi);

} // namespace mocheng::update
