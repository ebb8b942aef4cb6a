#pragma once
// A minimal HTTP/1.1 server on 127.0.0.1 for the network tests, on a thread of its own so
// that the blocking calls under test can run on the test's thread. Each path answers
// with a fixed response, or stalls to show the client's timeout.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QUrl>

#include <memory>

class QThread;

namespace mocheng::update::test {

class LocalHttpServer {
public:
    enum class Mode {
        Respond,         // status line, headers, whole body
        StallBeforeHead, // accept, read the request, never answer
        StallInBody,     // announce the whole length, send half of the body, then nothing
        CloseInBody,     // announce the whole length, send half of the body, close
        Trickle,         // announce the whole length, then one byte of the body a second
    };
    struct Route {
        Route(int status = 200, QByteArray body = {}, Mode mode = Mode::Respond, QByteArray location = {})
            : status(status), body(std::move(body)), mode(mode), location(std::move(location)) {}
        int status;
        QByteArray body;
        Mode mode;
        QByteArray location; // for redirects
    };
    struct Request {
        QString path;
        QHash<QByteArray, QByteArray> headers; // names lower-cased
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void setRoute(const QString& path, Route route);
    void serve(const QString& path, const QByteArray& body) { setRoute(path, Route{200, body}); }
    void stall(const QString& path) { setRoute(path, Route{200, {}, Mode::StallBeforeHead}); }

    quint16 port() const { return port_; }
    QString origin() const; // "127.0.0.1:PORT"
    QUrl url(const QString& path) const;

    QList<Request> requests() const;
    int requestCount(const QString& path) const;

    // Called on the server thread.
    Route routeFor(const QString& path) const;
    void record(Request request);

private:
    class Worker;
    mutable QMutex mutex_;
    QHash<QString, Route> routes_;
    QList<Request> requests_;
    std::unique_ptr<QThread> thread_;
    Worker* worker_ = nullptr;
    quint16 port_ = 0;
};

// An address on 127.0.0.1 where nothing listens (a port just released).
QUrl closedPortUrl(const QString& path);
QString closedPortOrigin();

} // namespace mocheng::update::test
