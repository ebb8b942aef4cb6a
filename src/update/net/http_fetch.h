#pragma once
// The one place that opens an address on the maker's servers: every request asks for a
// fresh copy ("Accept: */*", no cache, reload) and gives up after an idle timeout and an
// overall deadline, so that neither a stalled nor a trickling server can hang the caller.
// Only http and https addresses are opened.
//
// probeUrl and downloadFile block the caller but keep its event loop running (the window
// stays live), so the caller must guard against being entered again while one runs.

#include "update/net/network_services.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <memory>

namespace mocheng::update {

QNetworkRequest makeRequest(const QUrl& url, std::chrono::milliseconds timeout);

// Makes the network manager of each request (one per request, on the caller's thread).
// Null restores the default, which uses the system's proxy settings. A seam for the fuzz
// target that answers from memory; set it before any request runs.
using NetworkManagerFactory = std::function<std::unique_ptr<QNetworkAccessManager>()>;
void setNetworkManagerFactory(NetworkManagerFactory factory);

// Whether the address answers with a success status. Only the response head is awaited,
// and the whole probe is bounded by `timeout`.
bool probeUrl(const QUrl& url, std::chrono::milliseconds timeout, const FetchCancel* cancel = nullptr);

// Saves the body at `url` to `localPath`: 0 when the whole file was saved, -1 otherwise.
// The body goes to disk in chunks; an existing file is replaced only by a complete one.
int downloadFile(const QUrl& url, const QString& localPath, const DownloadOptions& options);

// The web area's page fetch (NetworkServices::fetchPage): no cache, redirects only to
// addresses as safe, given up past the options' bounds.
QObject* fetchPage(const QUrl& url, const PageFetchOptions& options, QObject* parent, PageDone done);

// These functions and the signature check as the table the network module hands out.
const NetworkServices& linkedNetworkServices();

} // namespace mocheng::update
