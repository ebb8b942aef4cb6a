/*
 * Tests the blocking probe and download calls against a local server that can answer, redirect,
 * stall, break off or trickle. The probe table asks only whether an address counts as reachable.
 * The download fixture puts an old version.ini in place first, which lets a test tell a full
 * replacement from an untouched file. Further tests cover progress, the overall deadline, a cancel
 * object shared by several calls, and the request headers.
 */
#include "update/net/http_fetch.h"

#include "local_http_server.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace mocheng::update {
namespace {

using test::LocalHttpServer;
using namespace std::chrono_literals;

// Short enough to keep the stalled cases quick, long enough for a loaded machine.
constexpr auto kTimeout = 400ms;

// Counting numbers make a lost, repeated or misplaced chunk visible in a comparison. The loop
// stops at the first size that is not below 100000, which is 100004 bytes.
QByteArray bigBody() {
    QByteArray body;
    for (int i = 0; body.size() < 100000; ++i) body += QByteArray::number(i) + ',';
    return body;
}

struct ProbeCase {
    const char* name;
    // Sets up the routes the case needs and returns the address to probe.
    std::function<QUrl(LocalHttpServer&)> setUp;
    bool reachable;
};

void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

class ProbeUrl : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeUrl, TellsWhetherTheAddressAnswers) {
    LocalHttpServer server;
    EXPECT_EQ(probeUrl(GetParam().setUp(server), kTimeout), GetParam().reachable);
}

// An answer is not enough, its status must mean success: 404 and 500 count as unreachable. An
// empty body and a redirect that ends in a 200 count as reachable. A file address is refused
// whether or not the file exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeUrl,
    ::testing::Values(
        ProbeCase{"Served",
                  [](LocalHttpServer& s) {
                      s.serve("/down/version_a.exe", bigBody());
                      return s.url("/down/version_a.exe");
                  },
                  true},
        ProbeCase{"EmptyBody",
                  [](LocalHttpServer& s) {
                      s.serve("/", "");
                      return s.url("/");
                  },
                  true},
        ProbeCase{
            "Redirected",
            [](LocalHttpServer& s) {
                // The fields are status, body, mode and location. The location is a full address
                // because the port is known only at run time.
                s.setRoute("/old", {302, "", LocalHttpServer::Mode::Respond, s.url("/new").toString().toLatin1()});
                s.serve("/new", "here");
                return s.url("/old");
            },
            true},
        ProbeCase{"NotFound", [](LocalHttpServer& s) { return s.url("/missing"); }, false},
        ProbeCase{"ServerError",
                  [](LocalHttpServer& s) {
                      s.setRoute("/", {500, "oops"});
                      return s.url("/");
                  },
                  false},
        ProbeCase{"StalledServer",
                  [](LocalHttpServer& s) {
                      s.stall("/");
                      return s.url("/");
                  },
                  false},
        ProbeCase{"NothingListening", [](LocalHttpServer&) { return test::closedPortUrl("/"); }, false},
        ProbeCase{"FileScheme", [](LocalHttpServer&) { return QUrl("file:///etc/hostname"); }, false},
        ProbeCase{"Empty", [](LocalHttpServer&) { return QUrl(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

class DownloadFile : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running. The file is closed when this method
    // returns, so the old content is on disk before a download starts.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QFile old(target());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(kOld);
    }
    QString target() const { return dir_.filePath("version.ini"); }
    // The marker text makes a deleted target differ from one that exists but is empty.
    QByteArray saved() const {
        QFile f(target());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The adjustment runs after the short timeout is set, so a test can replace that too, as the
    // deadline and cancel tests do.
    int download(const QUrl& url, std::function<void(DownloadOptions&)> adjust = {}) {
        DownloadOptions options;
        options.timeout = kTimeout;
        if (adjust) adjust(options);
        return downloadFile(url, target(), options);
    }

    static constexpr const char* kOld = "[version]\nRJVersion=331\n";
    QTemporaryDir dir_;
    LocalHttpServer server_;
};

TEST_F(DownloadFile, WholeBodyReplacesTheFile) {
    const QByteArray body = bigBody(); // several 16 KiB chunks
    server_.serve("/down/version_cz.exe", body);
    EXPECT_EQ(download(server_.url("/down/version_cz.exe")), kDownloadOk);
    EXPECT_EQ(saved(), body);
}

// The rows run one after another on the same target and the old content is not written again, so a
// row that damaged the file would show in the following ones as well.
TEST_F(DownloadFile, FailureLeavesTheExistingFileAsItWas) {
    // Here and in the next route the head promises 100004 bytes but only 50002 arrive, so success
    // must depend on the announced length and not just on the status.
    server_.setRoute("/half", {200, bigBody(), LocalHttpServer::Mode::StallInBody});
    server_.setRoute("/cut", {200, bigBody(), LocalHttpServer::Mode::CloseInBody});
    server_.stall("/stalled");
    server_.setRoute("/error", {503, "busy"});
    // Serves two rows: in one the limit is 1000 bytes, in the other the progress callback returns
    // false, which must end the download.
    server_.serve("/big", bigBody());
    const struct {
        const char* name;
        QUrl url;
        std::function<void(DownloadOptions&)> adjust;
    } cases[] = {
        {"not found", server_.url("/missing"), {}},
        {"server error", server_.url("/error"), {}},
        {"stalled before the head", server_.url("/stalled"), {}},
        {"stalled in the body", server_.url("/half"), {}},
        {"closed in the body", server_.url("/cut"), {}},
        {"nothing listening", test::closedPortUrl("/x"), {}},
        {"larger than allowed", server_.url("/big"), [](DownloadOptions& o) { o.maxBytes = 1000; }},
        {"cancelled", server_.url("/big"),
         [](DownloadOptions& o) { o.progress = [](qint64, qint64) { return false; }; }},
        {"not http", QUrl("file:///etc/hostname"), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(download(c.url, c.adjust), kDownloadFailed) << c.name;
        EXPECT_EQ(saved(), kOld) << c.name;
    }
}

// The parent directories do not exist and the download must not create them. Default options are
// used here, not those of the fixture.
TEST_F(DownloadFile, UncreatableTargetFails) {
    server_.serve("/a", "x");
    EXPECT_EQ(downloadFile(server_.url("/a"), dir_.filePath("no/such/dir/file"), {}), kDownloadFailed);
}

TEST_F(DownloadFile, ReportsProgressUpToTheWholeSize) {
    const QByteArray body = bigBody();
    server_.serve("/rjxz.exe", body);
    // Starts at -1, a value no byte count can have, so a callback that was not called is easy to
    // tell from a report of 0.
    qint64 last = -1, total = 0;
    EXPECT_EQ(download(server_.url("/rjxz.exe"),
                       [&](DownloadOptions& o) {
                           // Each call overwrites the last, so only the final report is compared.
                           // Returning true lets the download go on.
                           o.progress = [&](qint64 r, qint64 t) {
                               last = r;
                               total = t;
                               return true;
                           };
                       }),
              kDownloadOk);
    EXPECT_EQ(last, body.size());
    EXPECT_EQ(total, body.size());
}

// The gap of one second between bytes stays below the 5 s timeout, so only the 2500 ms deadline
// can end this. By then about three bytes have come, at 0, 1 and 2 seconds; the limit of 60 leaves
// room for a slow machine.
TEST_F(DownloadFile, ServerSendingAByteASecondIsCutOffAtTheDeadline) {
    // Ten minutes of body, never silent long enough for the idle timeout.
    server_.setRoute("/slow", {200, QByteArray(600, 'x'), LocalHttpServer::Mode::Trickle});
    qint64 received = 0;
    EXPECT_EQ(download(server_.url("/slow"),
                       [&](DownloadOptions& o) {
                           o.timeout = 5s;
                           o.deadline = 2500ms;
                           o.progress = [&](qint64 r, qint64) {
                               received = r;
                               return true;
                           };
                       }),
              kDownloadFailed);
    EXPECT_GT(received, 0) << "the server was sending";
    EXPECT_LT(received, 60) << "the download ran past its deadline";
    EXPECT_EQ(saved(), kOld);
}

// A cancel holds until it is reset. It breaks off the waiting download, and the two calls after it
// fail before a request goes out, which is why the server counts none for /a.
TEST_F(DownloadFile, CancelEndsAStalledRequestAndEveryLaterOne) {
    // With this timeout a cancel that did not end the wait would run into the test's limit.
    server_.stall("/stalled");
    server_.serve("/a", "x");
    FetchCancel cancel;
    const auto options = [&](DownloadOptions& o) {
        o.timeout = 600s;
        o.deadline = 3600s;
        o.cancel = &cancel;
    };
    // The timer belongs to this thread, so it can fire during the blocking download only because
    // that call processes events. The 100 ms let the request start first.
    QTimer::singleShot(100ms, &cancel, &FetchCancel::cancel);
    EXPECT_EQ(download(server_.url("/stalled"), options), kDownloadFailed);
    EXPECT_EQ(download(server_.url("/a"), options), kDownloadFailed);
    EXPECT_FALSE(probeUrl(server_.url("/a"), 600s, &cancel));
    EXPECT_EQ(server_.requestCount("/a"), 0);
    EXPECT_EQ(saved(), kOld);

    // The same address and options succeed after the reset, which shows that the failures before
    // came from the cancel alone.
    cancel.reset();
    EXPECT_EQ(download(server_.url("/a"), options), kDownloadOk);
    EXPECT_EQ(saved(), "x");
}

TEST(Requests, AskForAFreshCopyOfAnything) {
    LocalHttpServer server;
    server.serve("/", "ok");
    ASSERT_TRUE(probeUrl(server.url("/"), kTimeout));
    // One probe must cause one request. The ASSERT also guards front(), which must not be called
    // on an empty list.
    ASSERT_EQ(server.requests().size(), 1);
    const auto headers = server.requests().front().headers;
    // The server stores header names in lower case, so they are looked up that way.
    EXPECT_EQ(headers.value("accept"), "*/*");
    EXPECT_EQ(headers.value("cache-control"), "no-cache");
    EXPECT_EQ(headers.value("pragma"), "no-cache");
    EXPECT_TRUE(QRegularExpression("^Agent\\d+$").match(QString::fromLatin1(headers.value("user-agent"))).hasMatch())
        << headers.value("user-agent").toStdString();
}

} // namespace
} // namespace mocheng::update
