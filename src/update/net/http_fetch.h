#pragma once
// The one place that opens an address on the maker's servers: every request asks for a
// fresh copy ("Accept: */*", no cache, reload) and gives up after a timeout, so that a
// stalled server cannot hang the caller. Only http and https addresses are opened.
//
// Both calls block the caller but keep its event loop running (the window stays live),
// so the caller must guard against being entered again while one runs.

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

namespace mocheng::update {

QNetworkRequest makeRequest(const QUrl& url, std::chrono::milliseconds timeout);

// Whether the address answers with a success status. Only the response head is awaited.
bool probeUrl(const QUrl& url, std::chrono::milliseconds timeout);

struct DownloadOptions {
    std::chrono::milliseconds timeout{15000}; // connecting, and silence between received bytes
    qint64 maxBytes = 256LL * 1024 * 1024;    // a larger body fails the download
    // Called as bytes arrive (total -1 when unknown); returning false cancels.
    std::function<bool(qint64 received, qint64 total)> progress;
};

inline constexpr int kDownloadOk = 0;
inline constexpr int kDownloadFailed = -1;

// Saves the body at `url` to `localPath`: 0 when the whole file was saved, -1 otherwise.
// The body goes to disk in chunks; an existing file is replaced only by a complete one.
int downloadFile(const QUrl& url, const QString& localPath, const DownloadOptions& options);

} // namespace mocheng::update
