#include "update/net/http_fetch.h"

#include "update/signature.h"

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

// The cancel's signal ends `loop`. By its name: the network module has no copy of
// FetchCancel's code, and the caller's own copy emits the signal.
void quitOnCancel(const FetchCancel* cancel, QEventLoop& loop) {
    if (cancel) QObject::connect(cancel, SIGNAL(cancelled()), &loop, SLOT(quit()));
}

// One page of the web area: the manager and the reply live as long as it does, and
// deleting it ends the fetch without a call of `done`.
class PageFetch : public QObject {
public:
    PageFetch(const QUrl& url, const PageFetchOptions& options, QObject* parent, PageDone done)
        : QObject(parent), done_(std::move(done)) {
        QNetworkRequest request(url);
        request.setTransferTimeout(options.timeoutMs);
        request.setRawHeader("Accept", "*/*");
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        reply_ = manager_.get(request);
        const qint64 maxBytes = options.maxBytes;
        QNetworkReply* reply = reply_;
        connect(reply, &QNetworkReply::downloadProgress, this, [reply, maxBytes](qint64 received, qint64) {
            if (received > maxBytes) reply->abort();
        });
        // A page that trickles in is given up as one that stalls.
        QTimer::singleShot(options.deadlineMs, this, [reply] { reply->abort(); });
        connect(reply, &QNetworkReply::finished, this, &PageFetch::finish);
    }

    ~PageFetch() override {
        // Aborting emits finished: not to this fetch any more.
        QObject::disconnect(reply_, nullptr, this, nullptr);
        if (!reply_->isFinished()) reply_->abort();
    }
    PageFetch(const PageFetch&) = delete;
    PageFetch& operator=(const PageFetch&) = delete;

private:
    void finish() {
        deleteLater();
        PageReply page;
        page.ok = reply_->error() == QNetworkReply::NoError;
        if (page.ok) {
            page.contentType = reply_->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            page.body = reply_->readAll();
            page.url = reply_->url();
        }
        // Once only: `done` may start another navigation, which deletes this fetch later.
        PageDone done = std::move(done_);
        done_ = nullptr;
        if (done) done(page);
    }

    QNetworkAccessManager manager_;
    QNetworkReply* reply_ = nullptr; // a child of manager_
    PageDone done_;
};

} // namespace

void setNetworkManagerFactory(NetworkManagerFactory factory) { managerFactory() = std::move(factory); }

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
    quitOnCancel(cancel, loop);
    // Cancelled between the check above and the connection.
    bool cancelled = cancel && cancel->isCancelled();
    if (!cancelled && !reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (cancel && cancel->isCancelled()) cancelled = true;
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
    quitOnCancel(options.cancel, loop);
    const auto cancelled = [&] { return options.cancel && options.cancel->isCancelled(); };
    if (cancelled()) failed = true;
    if (!failed && !reply->isFinished()) loop.exec();
    if (cancelled()) failed = true;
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

QObject* fetchPage(const QUrl& url, const PageFetchOptions& options, QObject* parent, PageDone done) {
    if (!isHttp(url)) return nullptr;
    return new PageFetch(url, options, parent, std::move(done));
}

const NetworkServices& linkedNetworkServices() {
    static const NetworkServices services{kNetworkServicesAbi, &probeUrl, &downloadFile, &verifyFileSignature,
                                          &fetchPage};
    return services;
}

} // namespace mocheng::update
