/*
 * Runs ConnectivityCheck against a local server and looks at its two results, finished() and
 * online(). The parameterized test takes one row per kind of site address and compares online()
 * with the row's expectation. Two further tests stall the server, then cancel the check or destroy
 * it while it runs.
 */
#include "update/net/connectivity_check.h"

#include "update/net/http_fetch.h"

#include "local_http_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace mocheng::update {
namespace {

using test::LocalHttpServer;
using namespace std::chrono_literals;

// A bound, not a measurement: the worker's own timeout ends it long before.
void waitUntilFinished(const ConnectivityCheck& check) {
    // Returns silently when the 20 s are up, so callers must assert finished() themselves.
    QDeadlineTimer deadline(20s);
    while (!check.finished() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

struct ConnectivityCase {
    const char* name;
    // A function and not a URL, because the rows are built before the test's server exists and has
    // a port.
    std::function<QUrl(LocalHttpServer&)> siteRoot;
    bool online;
};

// Lets googletest print the row's name instead of the object's raw bytes.
void PrintTo(const ConnectivityCase& c, std::ostream* os) { *os << c.name; }

class Connectivity : public ::testing::TestWithParam<ConnectivityCase> {};

TEST_P(Connectivity, WorkerSetsTheFlags) {
    LocalHttpServer server;
    ConnectivityCheck check(linkedNetworkServices());
    EXPECT_FALSE(check.finished());
    // SiteStalls never gets an answer, so this 400 ms limit is what turns it into offline.
    check.start(GetParam().siteRoot(server), 400ms);
    waitUntilFinished(check);
    EXPECT_TRUE(check.finished());
    EXPECT_EQ(check.online(), GetParam().online);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Connectivity,
    ::testing::Values(ConnectivityCase{"SiteAnswers",
                                       [](LocalHttpServer& s) {
                                           s.serve("/", "<html/>");
                                           return s.url("/");
                                       },
                                       true},
                      ConnectivityCase{"NothingListening", [](LocalHttpServer&) { return test::closedPortUrl("/"); },
                                       false},
                      ConnectivityCase{"SiteStalls",
                                       [](LocalHttpServer& s) {
                                           s.stall("/");
                                           return s.url("/");
                                       },
                                       false},
                      ConnectivityCase{"NoAddressSet", [](LocalHttpServer&) { return QUrl(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectivityShutdown, CancelEndsAStalledCheckOffline) {
    LocalHttpServer server;
    server.stall("/");
    ConnectivityCheck check(linkedNetworkServices());
    check.start(server.url("/"), 600s); // only the cancel can end it within the wait below
    while (server.requestCount("/") == 0) QThread::msleep(5);
    // The server has recorded the request by now, so the cancel meets a check that waits for an
    // answer, not one still starting.
    check.cancel();
    waitUntilFinished(check);
    EXPECT_TRUE(check.finished());
    EXPECT_FALSE(check.online());
}

TEST(ConnectivityShutdown, DestroyingDuringAStalledCheckWaitsForTheWorker) {
    LocalHttpServer server;
    server.stall("/");
    {
        // The inner scope makes the destructor run while the stalled server still exists.
        ConnectivityCheck check(linkedNetworkServices());
        check.start(server.url("/"), 300ms);
    } // must neither crash nor hang: the probe ends at its timeout
    SUCCEED();
}

} // namespace
} // namespace mocheng::update
