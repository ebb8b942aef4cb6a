// After Yes to the offer: the updater's address, its download, the authenticity check,
// its start, and nothing more once the program ends.
#include "update_controller_fixture.h"

#include <QFileInfo>
#include <QTimer>

namespace mocheng::update::test {
namespace {

using Strings = std::vector<std::string>;
const QByteArray kUpdater = "#!/bin/sh\nexit 0\n";
const std::string kFailed = "inform: 升级程序下载失败或未通过真实性校验，未能升级，请去网站下载最新!";

// Adds a shortcut to the point where the user has agreed to an upgrade; calling versionCheck() on
// the returned controller then runs the whole path.
class UpdaterStartTest : public UpdateControllerTest {
protected:
    // Edition A, a newer program announced on the secondary server with these addresses.
    UpdateController& agreeToUpgrade(const QUrl& url1, const QUrl& url2,
                                     std::unique_ptr<ProcessLauncher> launcher = {}) {
        marker("a.txt");
        // The a.txt marker makes the controller ask for version_az.exe, and 332 is newer than the
        // fixture's 331, so an offer follows.
        secondary_.serve("/down/version_az.exe", announcement(332, 20261218, url1, url2));
        UpdateController& controller = goOnline(make(settings(), std::move(launcher)));
        // A new spy for each controller, so the count of end requests starts from zero when a test
        // calls this in a loop.
        ended_ = std::make_unique<QSignalSpy>(&controller, &UpdateController::programEndRequested);
        // The first answer accepts the offer; the second is there for the question about visiting
        // the site, which comes only if no address can be reached.
        prompter_.answers = {true, true};
        return controller;
    }
    std::unique_ptr<QSignalSpy> ended_;
};

TEST_F(UpdaterStartTest, SecondAddressIsUsedWhenTheFirstCannotBeReached) {
    secondary_.serve("/mirror/setup.htm", "page");
    // The announced address names a page, and the updater is fetched from the same directory:
    // /mirror/setup.htm leads to /mirror/rjxz.exe.
    publishUpdater(secondary_, "/mirror/rjxz.exe", kUpdater);
    UpdateController& controller =
        agreeToUpgrade(closedPortUrl("/first/setup.htm"), secondary_.url("/mirror/setup.htm"));
    controller.versionCheck();

    ASSERT_EQ(starts_.size(), 1u);
    EXPECT_EQ(starts_[0].program, controller.updaterPath());
    // Edition A hands the updater the working directory; edition C, in the next test, hands over
    // text from its command line.
    EXPECT_EQ(starts_[0].arguments, QStringList{work_.path()});
    EXPECT_TRUE(starts_[0].executable);
    // One request shows that the verified file is the one started, without a second download.
    EXPECT_EQ(secondary_.requestCount("/mirror/rjxz.exe"), 1);
    EXPECT_EQ(controller.upgradeEdition(), 1);
    EXPECT_EQ(ended_->size(), 1);
}

TEST_F(UpdaterStartTest, SignedUpdaterIsStartedWithTheDirectoryArgument) {
    // A real start: the "updater" is a script that records its argument.
    const QString record = QDir(work_.path()).filePath("started.txt");
    // The script writes to a .part file and then renames it, so the wait below cannot find a
    // record that is only half written.
    const QByteArray script = "#!/bin/sh\nprintf '%s' \"$1\" > '" + record.toUtf8() + ".part' && mv '" +
                              record.toUtf8() + ".part' '" + record.toUtf8() + "'\n";
    site_.serve("/down/setup/index.htm", "page");
    publishUpdater(site_, "/down/setup/rjxz.exe", script);
    commandLine_ = "/opt/mocheng/mocheng --big";
    marker("c.txt"); // edition C, started without quotes: the command line is the argument
    site_.serve("/down/version_cz.exe", announcement(332, 20261218, site_.url("/down/setup/index.htm")));
    UpdateSettings s = settings();
    // With no update server the announcement has to come from the main site, where it was
    // published above.
    s.updateServer = QUrl();
    UpdateController& controller = goOnline(make(s, std::make_unique<DetachedProcessLauncher>()));
    prompter_.answers = {true};
    controller.versionCheck();
    EXPECT_EQ(controller.upgradeEdition(), 3);

    // The launcher starts a detached process, which may still be running when versionCheck()
    // returns, so the test waits for its file.
    QDeadlineTimer deadline(20s); // a bound for the started script, not a measurement
    while (!QFile::exists(record) && !deadline.hasExpired()) QThread::msleep(10);
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the updater was not started";
    EXPECT_EQ(f.readAll(), "/opt/mocheng/mocheng --big");
}

// Whatever is wrong with the download, the outcome is the same: no start, no file left in the
// cache, one failure message and the end of the program.
TEST_F(UpdaterStartTest, UpdaterThatFailsTheCheckIsDeletedAndNeverStarted) {
    const struct {
        const char* name;
        Signature signature;
        // False only for the last case, where the updater itself answers 404.
        bool served = true;
    } cases[] = {
        {"tampered", Signature::OtherContent},
        {"unsigned", Signature::None},
        {"signed with another key", Signature::OtherKey},
        {"signature file padded", Signature::Padded},
        {"updater missing", Signature::Good, false},
    };
    // The page is served so that the announced address counts as reachable; otherwise the test
    // would end in the question about the site.
    site_.serve("/down/setup.htm", "page");
    for (const auto& c : cases) {
        // The servers and recorders are shared by the cases, so starts and messages are cleared
        // before each one.
        starts_.clear();
        prompter_.messages.clear();
        if (c.served)
            publishUpdater(site_, "/down/rjxz.exe", kUpdater, c.signature);
        else
            site_.setRoute("/down/rjxz.exe", {404, ""});
        UpdateController& controller = agreeToUpgrade(site_.url("/down/setup.htm"), {});
        controller.versionCheck();
        EXPECT_TRUE(starts_.empty()) << c.name;
        EXPECT_FALSE(updaterKept()) << c.name;
        ASSERT_EQ(messages().size(), 2u) << c.name; // the offer, then why nothing starts
        EXPECT_EQ(messages()[1], kFailed) << c.name;
        EXPECT_EQ(ended_->size(), 1) << c.name; // the program ends all the same
    }
}

// With both addresses closed there is no updater to check, so the second yes goes to the question
// about visiting the site and opens the download page.
TEST_F(UpdaterStartTest, NeitherAddressReachableAsksToVisitTheSite) {
    UpdateController& controller = agreeToUpgrade(closedPortUrl("/a/x.htm"), closedPortUrl("/b/x.htm"));
    QSignalSpy opened(&controller, &UpdateController::openUrlRequested);
    controller.versionCheck();
    const Strings m = messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1], "ask: 网络不畅，无法更新，点击“是”去网站下载最新!");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toUrl(), site_.url("/download_z.html"));
    // The announcement is removed on this path too, although the offer was accepted.
    EXPECT_FALSE(announcementKept());
    EXPECT_TRUE(starts_.empty());
    EXPECT_EQ(ended_->size(), 1);
}

TEST_F(UpdaterStartTest, CancelledDownloadStartsNothing) {
    site_.serve("/down/setup.htm", "page");
    // The updater is validly signed, so only the cancel can be the reason that it is not started.
    publishUpdater(site_, "/down/rjxz.exe", QByteArray(200000, 'u'));
    UpdateController& controller = agreeToUpgrade(site_.url("/down/setup.htm"), {});
    QSignalSpy started(&controller, &UpdateController::updaterDownloadStarted);
    QSignalSpy finished(&controller, &UpdateController::updaterDownloadFinished);
    // The first progress signal cancels the download, so the cancel comes while versionCheck() is
    // still at work.
    QObject::connect(&controller, &UpdateController::updaterDownloadProgress, &controller,
                     &UpdateController::cancelDownload);
    controller.versionCheck();
    EXPECT_EQ(started.size(), 1);
    // The finished signal is sent after a cancel as well, so whoever reacted to the started signal
    // gets its counterpart.
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(starts_.empty());
    EXPECT_FALSE(updaterKept());
    EXPECT_EQ(messages().size(), 1u); // the user's own cancel needs no message
    EXPECT_EQ(ended_->size(), 1);
}

TEST_F(UpdaterStartTest, RefusedUpdaterIsReportedAndTheWayOutFetchesAndStartsNothing) {
    // The announced updater is refused; the main site's one is there but never fetched.
    secondary_.serve("/bad/setup.htm", "page");
    publishUpdater(secondary_, "/bad/rjxz.exe", kUpdater, Signature::OtherKey);
    // A good updater is available on the main site, so the zero request count below shows that a
    // refusal does not lead to trying another source.
    publishUpdater(site_, "/down/rjxz.exe", kUpdater);
    UpdateController& controller = agreeToUpgrade(secondary_.url("/bad/setup.htm"), {});
    controller.versionCheck();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1], kFailed);
    EXPECT_EQ(ended_->size(), 1);

    // After shutDown() both kinds of check must do nothing: the request counts and the two
    // messages stay as they were.
    controller.shutDown();     // the window closes as the program ends
    controller.versionCheck(); // and nothing runs after that
    controller.silentVersionCheck();
    EXPECT_TRUE(starts_.empty());
    EXPECT_EQ(site_.requestCount("/down/rjxz.exe"), 0);
    EXPECT_EQ(secondary_.requestCount("/bad/rjxz.exe"), 1);
    EXPECT_EQ(messages().size(), 2u);
}

TEST_F(UpdaterStartTest, ClosingTheWindowEndsARunningDownloadAtOnce) {
    // A server that never answers would hold the window for the whole timeout; with these
    // the test would run into its own limit instead of passing.
    site_.serve("/down/setup.htm", "page");
    site_.stall("/down/rjxz.exe");
    UpdateSettings s = settings();
    // Both limits are far longer than a test run, so only shutDown() can end the stalled download.
    s.timeout = 600s;
    s.deadline = 3600s;
    marker("a.txt");
    secondary_.serve("/down/version_az.exe", announcement(332, 20261218, site_.url("/down/setup.htm")));
    UpdateController& controller = goOnline(make(s));
    prompter_.answers = {true};
    // versionCheck() does not return until the download ends, so the close has to be scheduled in
    // advance; the timer fires 100 ms after the download starts, inside that call.
    QObject::connect(&controller, &UpdateController::updaterDownloadStarted, &controller,
                     [&controller] { QTimer::singleShot(100ms, &controller, &UpdateController::shutDown); });
    controller.versionCheck();
    EXPECT_FALSE(controller.busy());
    // The request did reach the server, so the download was really under way when it was ended.
    EXPECT_EQ(site_.requestCount("/down/rjxz.exe"), 1);
    EXPECT_TRUE(starts_.empty());
    EXPECT_FALSE(updaterKept());
    EXPECT_EQ(messages().size(), 1u); // no message over a window that is going
}

TEST_F(UpdaterStartTest, PageEndWithoutAgreedUpgradeFetchesNothing) {
    // The updater can be had, so a count of zero means that neither the refused offer nor
    // shutDown() asked for it.
    publishUpdater(site_, "/down/rjxz.exe", kUpdater);
    marker("a.txt");
    secondary_.serve("/down/version_az.exe", announcement(332, 20261218));
    UpdateController& controller = goOnline(make());
    prompter_.answers = {false};
    controller.versionCheck();
    controller.shutDown();
    EXPECT_EQ(site_.requestCount("/down/rjxz.exe"), 0);
    EXPECT_TRUE(starts_.empty());
}

TEST_F(UpdaterStartTest, LeftoverUpdaterIsRemovedAtStart) {
    UpdateController& controller = make();
    QDir().mkpath(cacheDir());
    // Both files are created, since updaterKept() reports either one and a signature left alone
    // would fail the test.
    for (const QString& p : {controller.updaterPath(), controller.updaterPath() + ".sig"}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    controller.removeLeftoverUpdater();
    EXPECT_FALSE(updaterKept());
}

} // namespace
} // namespace mocheng::update::test
