/*
 * Runs the update controller against replies cut from the fuzzer's bytes, then checks what it
 * said, started and left on disk. The replies go into a process-wide queue, and each request made
 * through the installed network manager takes the next one, whatever its address. A reply plays
 * its bytes back through Qt's signals from the event loop, so nothing arrives unless events are
 * processed. The prompter and launcher record what was asked of them. Queue and scratch
 * directories outlive a single input, so both are reset before the next controller is built.
 */
#include "targets/update_reply_target.h"

#include "targets/targets.h"
#include "text/gb2312.h"
#include "update/net/http_fetch.h"
#include "update/net/update_controller.h"
#include "update/update_texts.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

namespace mocheng::fuzz {
namespace {

constexpr std::string_view kSeparator = "\n--\n";

// The replies of one input, taken in the order the requests come (the connectivity probe
// runs on its own thread, so the queue is shared).
class ReplyQueue {
public:
    // Replaces the whole queue, so replies the previous input left unused can't answer this one's
    // requests.
    void reset(std::deque<QByteArray> replies) {
        QMutexLocker lock(&mutex_);
        replies_ = std::move(replies);
    }
    // False when the input has no reply left: the connection is refused.
    bool next(QByteArray& reply) {
        QMutexLocker lock(&mutex_);
        if (replies_.empty()) return false;
        reply = std::move(replies_.front());
        replies_.pop_front();
        return true;
    }

private:
    QMutex mutex_;
    std::deque<QByteArray> replies_;
};

ReplyQueue& queue() {
    static ReplyQueue q;
    return q;
}

// One HTTP response from memory, delivered as Qt's own replies are: head, body in pieces,
// then finished, each from the event loop.
class MemoryReply : public QNetworkReply {
public:
    // Parses the response at once but emits nothing here: the caller can connect its signals only
    // after the constructor returns, so each outcome is posted with a zero timer. With `this` as
    // context, the timer is dropped if the reply is deleted first. Unbuffered mode sends reads
    // straight to readData, which keeps offset_ exact.
    MemoryReply(const QNetworkRequest& request, QObject* parent) : QNetworkReply(parent) {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QByteArray raw;
        if (!queue().next(raw)) {
            QTimer::singleShot(0, this, [this] { fail(ConnectionRefusedError); });
            return;
        }
        // Without a blank line the whole input counts as head and the body is empty.
        const qsizetype headEnd = raw.indexOf("\r\n\r\n");
        const QByteArray head = headEnd < 0 ? raw : raw.left(headEnd);
        body_ = headEnd < 0 ? QByteArray() : raw.mid(headEnd + 4);
        const QList<QByteArray> lines = head.split('\n');
        // value() gives an empty array past the end, so a short or empty status line becomes a
        // ProtocolFailure. An empty reply in the input thus differs from a missing one, which is a
        // refused connection.
        const QList<QByteArray> status = lines.value(0).trimmed().split(' ');
        bool ok = false;
        const int code = status.value(1).toInt(&ok);
        if (!status.value(0).startsWith("HTTP/") || !ok) {
            QTimer::singleShot(0, this, [this] { fail(ProtocolFailure); });
            return;
        }
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, code);
        qint64 length = -1;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon <= 0) continue;
            const QByteArray name = lines[i].left(colon).trimmed();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            setRawHeader(name, value);
            // The last Content-Length wins. Text that is not a number converts to 0, which cuts
            // the body to nothing below.
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
        }
        // A body shorter than announced is a connection closed in the middle.
        truncated_ = length >= 0 && length > body_.size();
        // Surplus bytes are dropped and missing ones set truncated_. With "Content-Length: 5", the
        // body "abcdefg" becomes "abcde", while "abc" is delivered and then ends in
        // RemoteHostClosedError.
        if (length >= 0 && length < body_.size()) body_.truncate(length);
        total_ = length;
        QTimer::singleShot(0, this, [this, code] { deliver(code); });
    }

    void abort() override {
        if (isFinished()) return;
        fail(OperationCanceledError);
    }
    qint64 bytesAvailable() const override { return body_.size() - offset_ + QNetworkReply::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = std::min<qint64>(maxSize, available_ - offset_);
        // 0 means more may still come, -1 that the reply has finished and its delivered bytes are
        // read. Returning -1 earlier would tell a reader that the stream had ended between two
        // pieces.
        if (n <= 0) return finished_ ? -1 : 0;
        std::memcpy(data, body_.constData() + offset_, static_cast<size_t>(n));
        offset_ += n;
        return n;
    }

private:
    // Any signal here can run a slot that calls abort(), which finishes the reply on the spot.
    // finished_ is therefore tested again after signals, or finished() would be emitted twice.
    void deliver(int code) {
        emit metaDataChanged();
        // The body in pieces of up to 7000 bytes, so that the readers see several chunks.
        while (available_ < body_.size() && !finished_) {
            // A body of 15000 bytes is released as 7000, 14000 and 15000, giving three readyRead
            // signals.
            available_ = std::min<qint64>(body_.size(), available_ + 7000);
            emit readyRead();
            if (finished_) return; // aborted by a reader
            emit downloadProgress(available_, total_);
        }
        if (finished_) return;
        if (truncated_) {
            fail(RemoteHostClosedError);
            return;
        }
        // setError only stores the code, so it comes before finish() to let slots on finished()
        // see it, and errorOccurred is emitted separately. Codes below 400, redirects included,
        // end without an error.
        if (code >= 400) setError(code == 404 ? ContentNotFoundError : UnknownServerError, QStringLiteral("status"));
        finish();
        if (code >= 400) emit errorOccurred(error());
    }
    void fail(NetworkError code) {
        if (finished_) return;
        setError(code, QStringLiteral("memory reply"));
        finish();
        emit errorOccurred(code);
    }
    void finish() {
        finished_ = true;
        setFinished(true);
        emit finished();
    }

    QByteArray body_;
    // 0 <= offset_ <= available_ <= body_.size(): offset_ counts the bytes read, available_ those
    // released to readers so far.
    qint64 available_ = 0;
    qint64 offset_ = 0;
    // -1 stands for an unknown length, as in Qt's downloadProgress.
    qint64 total_ = -1;
    bool truncated_ = false;
    bool finished_ = false;
};

class MemoryNetwork : public QNetworkAccessManager {
protected:
    // Operation and upload data are ignored. The manager is the parent, so a reply nobody deletes
    // goes with it.
    QNetworkReply* createRequest(Operation, const QNetworkRequest& request, QIODevice*) override {
        return new MemoryReply(request, this);
    }
};

class RecordingPrompter : public base::Prompter {
public:
    void inform(std::string_view text) override { messages.emplace_back(text); }
    bool askYesNo(std::string_view text) override {
        messages.emplace_back(text);
        // The two answers are used in turn, so a third question gets the first answer again.
        return answers[asked++ % answers.size()];
    }
    std::vector<std::string> messages;
    std::array<bool, 2> answers{true, true};
    std::size_t asked = 0;
};

class NoLauncher : public update::ProcessLauncher {
public:
    // Reports failure and only counts the attempt, so no process is ever created by it.
    bool start(const QString&, const QStringList&, const QString&) override {
        ++starts;
        return false;
    }
    int starts = 0;
};

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Every message the update gives, by its opening words.
bool isKnownMessage(const std::string& gb) {
    namespace t = update::texts;
    // The last text depends on its argument, so only its first eight bytes are compared.
    for (const std::string& known : {t::connectionFailed(), t::alreadyNewest(), t::updaterUnreachable(),
                                     t::newVersionHeading(), t::updaterFailed(), t::noUpdateAddress("").substr(0, 8)})
        if (startsWith(gb, known)) return true;
    return false;
}

// In memory where the system has it: every download ends in a synced file, which on a disk
// costs more than the rest of an input.
QString scratchRoot() {
    const QString shm = QStringLiteral("/dev/shm");
    return QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
}

struct Places {
    QTemporaryDir work{scratchRoot() + QStringLiteral("/mocheng-fuzz-XXXXXX")};
    QTemporaryDir cache{scratchRoot() + QStringLiteral("/mocheng-fuzz-XXXXXX")};
};

// One pair of directories serves the whole process, which saves creating them for each input but
// means files survive from one input to the next.
Places& places() {
    static Places p;
    return p;
}

} // namespace

void updateReplyTarget(std::string_view input) {
    if (input.empty()) return;
    static const bool installed = [] {
        // Installed once per process. The factory makes a new manager on each call, because a
        // QNetworkAccessManager may be used only in the thread it belongs to.
        update::setNetworkManagerFactory([] { return std::make_unique<MemoryNetwork>(); });
        return true;
    }();
    (void)installed;

    const unsigned char flags = static_cast<unsigned char>(input[0]);
    std::deque<QByteArray> replies;
    std::string_view rest = input.substr(1);
    // At most 16 replies are kept and the rest of the input is ignored. The bytes "A\n--\nB" after
    // the flag byte give the replies "A" and "B"; when find returns npos, min() takes all that is
    // left.
    while (replies.size() < 16) {
        const auto end = rest.find(kSeparator);
        replies.emplace_back(rest.data(), static_cast<qsizetype>(std::min(rest.size(), end)));
        if (end == std::string_view::npos) break;
        rest = rest.substr(end + kSeparator.size());
    }
    queue().reset(std::move(replies));

    Places& p = places();
    const QDir work(p.work.path());
    QFile::remove(work.filePath("a.txt"));
    QFile::remove(work.filePath("c.txt"));
    // A flag byte of 5 creates an empty c.txt (5 & 3 is 1) and answers Yes, then No (bit 2 set,
    // bit 3 clear).
    if ((flags & 3) < 2) {
        QFile marker(work.filePath((flags & 3) == 0 ? "a.txt" : "c.txt"));
        marker.open(QIODevice::WriteOnly);
    }
    const QString cacheDir = QDir(p.cache.path()).filePath("mocheng");
    // Files cached by an earlier input would change this run and could trip the checks on kept
    // files below.
    QDir(cacheDir).removeRecursively();

    update::UpdateSettings settings;
    settings.mainSite = QUrl("http://main.test");
    settings.updateServer = QUrl("http://mirror.test:8081");
    settings.publicKey = QByteArray(32, '\x5a');
    settings.timeout = std::chrono::milliseconds(500);
    settings.deadline = std::chrono::milliseconds(1000);
    update::UpdateEnvironment env;
    env.workingDir = p.work.path();
    env.cacheDir = cacheDir;
    env.ownCommandLine = "/usr/bin/mocheng";
    env.settingsFile = "/home/user/.config/mocheng/mocheng.ini";
    env.dataVersion = "20261218";

    RecordingPrompter prompter;
    prompter.answers = {(flags & 4) != 0, (flags & 8) != 0};
    auto launcher = std::make_unique<NoLauncher>();
    // Taken before the launcher is moved away. The count is read inside the block, while the
    // controller still exists.
    NoLauncher& starts = *launcher;
    {
        update::UpdateController controller(settings, env, prompter, update::linkedNetworkServices(), std::move(launcher));
        // The check has to end before versionCheck() starts, since both draw on the same queue and
        // the order of replies would otherwise depend on thread timing.
        controller.startConnectivityCheck();
        QDeadlineTimer bound(5000); // the probe's own timeout ends it long before
        while (!controller.checkFinished() && !bound.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::yieldCurrentThread();
        }
        check(controller.checkFinished(), "the connectivity check did not end");
        controller.versionCheck();
        check(!controller.busy(), "a check still marked as running");
        const std::size_t spoken = prompter.messages.size();
        controller.silentVersionCheck(); // takes the next reply as its announcement
        check(prompter.messages.size() == spoken, "the automatic check spoke");
        controller.shutDown();
        // A check requested after shutDown() is run too, and whatever it says is examined in the
        // loop below.
        controller.versionCheck();

        for (const std::string& m : prompter.messages) {
            check(isKnownMessage(m), "a message the update does not give");
            // EF BF BD is U+FFFD, the Unicode replacement character, in UTF-8.
            check(text::toUtf8(m).find("\xEF\xBF\xBD") == std::string::npos, "a message that is not clean GB2312");
        }
        // No reply can carry a signature of a key nobody holds: nothing may start, and no
        // refused updater may stay behind.
        check(starts.starts == 0, "an updater was started");
        check(!QFile::exists(controller.updaterPath()), "a refused updater was kept");
        check(!QFile::exists(controller.updaterPath() + ".sig"), "a refused signature was kept");
        const QFileInfo announcement(controller.announcementPath());
        check(!announcement.exists() || announcement.size() <= 64 * 1024, "an announcement beyond its bound");
    }
}

} // namespace mocheng::fuzz
