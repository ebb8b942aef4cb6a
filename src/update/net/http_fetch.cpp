#include "update/net/http_fetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>

#include <memory>

namespace mocheng::update {
namespace {

constexpr qint64 kChunkSize = 16384;

bool isHttp(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
}

// The system's proxy settings, for this manager only rather than process-wide.
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override { return systemProxyForQuery(query); }
};

NetworkManagerFactory& managerFactory() {
    static NetworkManagerFactory factory;
    return factory;
}

std::unique_ptr<QNetworkAccessManager> makeManager() {
    if (const NetworkManagerFactory& factory = managerFactory()) return factory();
    auto manager = std::make_unique<QNetworkAccessManager>();
    manager->setProxyFactory(new SystemProxyFactory); // the manager takes ownership
    return manager;
}

int httpStatus(const QNetworkReply& reply) { return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

bool isSuccess(int status) { return status >= 200 && status < 300; }

} // namespace

void setNetworkManagerFactory(NetworkManagerFactory factory) { managerFactory() = std::move(factory); }

void FetchCancel::cancel() {
    if (!cancelled_.exchange(true, std::memory_order_acq_rel)) emit cancelled();
}

QNetworkRequest makeRequest(const QUrl& url, std::chrono::milliseconds timeout) {
    QNetworkRequest request(url);
    // The agent name carries the milliseconds since the system started.
    const auto sinceStart =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    request.setHeader(QNetworkRequest::UserAgentHeader, QString("Agent%1").arg(sinceStart.count()));
    request.setRawHeader("Accept", "*/*");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Qt ends a request that transfers nothing for this long with OperationCanceledError.
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    return request;
}

bool probeUrl(const QUrl& url, std::chrono::milliseconds timeout, const FetchCancel* cancel) {
    if (!isHttp(url) || (cancel && cancel->isCancelled())) return false;
    auto manager = makeManager();
    QNetworkReply* reply = manager->get(makeRequest(url, timeout));
    QEventLoop loop;
    bool decided = false;
    bool reachable = false;
    // The first body bytes mean the head is in; the rest of the file is not needed.
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (decided) return;
        decided = true;
        reachable = isSuccess(httpStatus(*reply));
        loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A bound on the whole probe, also for a server that trickles its head.
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    bool cancelled = false;
    if (cancel)
        QObject::connect(cancel, &FetchCancel::cancelled, &loop, [&] {
            cancelled = true;
            loop.quit();
        });
    // Cancelled between the check above and the connection.
    if (cancel && cancel->isCancelled()) cancelled = true;
    if (!cancelled && !reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (cancelled) {
        decided = true;
        reachable = false;
    }
    if (!decided)
        reachable = reply->isFinished() && reply->error() == QNetworkReply::NoError && isSuccess(httpStatus(*reply));
    // Aborted here, outside the reply's own signals.
    if (!reply->isFinished()) reply->abort();
    return reachable;
}

int downloadFile(const QUrl& url, const QString& localPath, const DownloadOptions& options) {
    if (!isHttp(url) || (options.cancel && options.cancel->isCancelled())) return kDownloadFailed;
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly)) return kDownloadFailed;

    auto manager = makeManager();
    QNetworkReply* reply = manager->get(makeRequest(url, options.timeout));
    QEventLoop loop;
    bool failed = false;
    qint64 received = 0;
    auto drain = [&] {
        char chunk[kChunkSize];
        while (!failed && reply->bytesAvailable() > 0) {
            const qint64 n = reply->read(chunk, sizeof chunk);
            if (n <= 0) break;
            received += n;
            if (received > options.maxBytes || file.write(chunk, n) != n) {
                failed = true;
                loop.quit();
            }
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 bytes, qint64 total) {
        if (!failed && options.progress && !options.progress(bytes, total)) {
            failed = true;
            loop.quit();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    const auto fail = [&] {
        failed = true;
        loop.quit();
    };
    // The idle timeout alone lets a server that sends a byte now and then go on for days.
    QTimer::singleShot(options.deadline, &loop, fail);
    if (options.cancel) {
        QObject::connect(options.cancel, &FetchCancel::cancelled, &loop, fail);
        if (options.cancel->isCancelled()) failed = true;
    }
    if (!failed && !reply->isFinished()) loop.exec();
    if (!failed) drain();
    // Aborted here, outside the reply's own signals.
    if (!reply->isFinished()) reply->abort();

    // An error page or an unfollowed redirect is not the file, whatever its body.
    if (failed || reply->error() != QNetworkReply::NoError || !isSuccess(httpStatus(*reply))) {
        file.cancelWriting();
        return kDownloadFailed;
    }
    return file.commit() ? kDownloadOk : kDownloadFailed;
}

} // namespace mocheng::update
