/*
 * The constructor starts a thread, lets a worker listen there and waits for the port; tests then
 * set routes and read the recorded requests from their own thread. For each connection the worker
 * collects bytes until the request head is complete, looks up the route, records the request and
 * plays the route's mode. Routes and requests are shared by both threads under one mutex, while
 * sockets and partial heads belong to the worker alone.
 */
#include "local_http_server.h"

#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace mocheng::update::test {

// Lives on the server thread and reaches its owner only through routeFor and record, which take
// the lock.
class LocalHttpServer::Worker : public QObject {
public:
    explicit Worker(LocalHttpServer& owner) : owner_(owner) {}

    // Must run on the server thread, because a QTcpServer belongs to the thread that creates it.
    // Port 0 lets the system choose a free one; a result of 0 means that listening failed.
    quint16 listen() {
        server_ = new QTcpServer(this);
        if (!server_->listen(QHostAddress::LocalHost, 0)) return 0;
        connect(server_, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = server_->nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
                // Deletion is put off until the event loop runs again, as the socket may still be
                // inside its own signal.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return server_->serverPort();
    }

private:
    void onData(QTcpSocket* socket) {
        // A head may arrive in pieces, so the bytes are kept per socket until the blank line has
        // come.
        QByteArray& buffer = pending_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        // This ends the life of what buffer refers to; the lines are copies and stay valid.
        pending_.remove(socket);

        Request request;
        // GET /down/ HTTP/1.1 splits into three parts and the path is the second. value() gives an
        // empty result for a short line where an index would be out of range.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.path = QString::fromLatin1(requestLine.value(1));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // Only the first colon separates, so a port in the Host value is kept. Lines without a
            // name are skipped.
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const Route route = owner_.routeFor(request.path);
        // Recorded before the stall returns, so a test can wait for a request that will get no
        // answer.
        owner_.record(request);
        if (route.mode == Mode::StallBeforeHead) return;

        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " X\r\n";
        // The full length is announced in every mode, which lets a client notice a body that was
        // cut short.
        head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\nConnection: close\r\n";
        if (!route.location.isEmpty()) head += "Location: " + route.location + "\r\n";
        head += "\r\n";
        socket->write(head);
        if (route.mode == Mode::Trickle) {
            trickle(socket, route.body);
            return;
        }
        if (route.mode == Mode::StallInBody || route.mode == Mode::CloseInBody) {
            socket->write(route.body.left(route.body.size() / 2));
            if (route.mode == Mode::CloseInBody) socket->disconnectFromHost();
            return;
        }
        socket->write(route.body);
        // Qt closes the connection only after the buffered bytes are written, so the whole body
        // goes out.
        socket->disconnectFromHost();
    }

    // Never silent long enough for an idle timeout, never done in a test's time.
    void trickle(QTcpSocket* socket, const QByteArray& body) {
        // As a child of the socket the timer dies with it, so no tick can reach a socket that is
        // gone.
        auto* timer = new QTimer(socket);
        // Shared, because connect() stores a copy of the lambda and both copies must advance the
        // same count.
        auto sent = std::make_shared<qsizetype>(0);
        const auto next = [socket, timer, body, sent] {
            if (*sent >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        };
        connect(timer, &QTimer::timeout, socket, next);
        // Sends the first byte at once, so a body of 600 bytes takes about ten minutes.
        next();
        timer->start(1000);
    }

    LocalHttpServer& owner_;
    QTcpServer* server_ = nullptr;
    QHash<QTcpSocket*, QByteArray> pending_;
};

LocalHttpServer::LocalHttpServer() : thread_(std::make_unique<QThread>()) {
    // Has no parent, since Qt does not move an object that has one to another thread. It is
    // deleted when the thread finishes.
    worker_ = new Worker(*this);
    worker_->moveToThread(thread_.get());
    QObject::connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
    // Blocks until listen() has returned, so port_ is set before any test can read it. The thread
    // must already be running, or this would wait forever.
    QMetaObject::invokeMethod(
        worker_, [this] { return worker_->listen(); }, Qt::BlockingQueuedConnection, &port_);
    if (port_ == 0) throw std::runtime_error("test server cannot listen on 127.0.0.1");
}

LocalHttpServer::~LocalHttpServer() {
    // The thread has to end before the members go, because the worker uses the routes and the
    // mutex through its reference.
    thread_->quit();
    thread_->wait();
}

void LocalHttpServer::setRoute(const QString& path, Route route) {
    QMutexLocker lock(&mutex_);
    routes_.insert(path, std::move(route));
}

QString LocalHttpServer::origin() const { return QString("127.0.0.1:%1").arg(port_); }

QUrl LocalHttpServer::url(const QString& path) const { return QUrl(QString("http://%1%2").arg(origin(), path)); }

QList<LocalHttpServer::Request> LocalHttpServer::requests() const {
    QMutexLocker lock(&mutex_);
    // A copy taken under the lock, so the caller can go through it while the server records more.
    return requests_;
}

int LocalHttpServer::requestCount(const QString& path) const {
    QMutexLocker lock(&mutex_);
    int n = 0;
    for (const Request& r : requests_) n += r.path == path;
    return n;
}

LocalHttpServer::Route LocalHttpServer::routeFor(const QString& path) const {
    QMutexLocker lock(&mutex_);
    // A path that was not set answers 404, which the tests for missing files rely on.
    return routes_.value(path, Route{404, "not here"});
}

void LocalHttpServer::record(Request request) {
    QMutexLocker lock(&mutex_);
    requests_.append(std::move(request));
}

QString closedPortOrigin() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("no free port");
    // Read before close(), after which the server no longer reports a port.
    const quint16 port = probe.serverPort();
    probe.close();
    return QString("127.0.0.1:%1").arg(port);
}

QUrl closedPortUrl(const QString& path) { return QUrl("http://" + closedPortOrigin() + path); }

} // namespace mocheng::update::test
