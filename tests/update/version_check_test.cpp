// The automatic check (hidden button 1021) and the check with messages (button 1020),
// up to the offer.
#include "update_controller_fixture.h"

namespace mocheng::update::test {
namespace {

using Strings = std::vector<std::string>;

// A closed port and a site that stalls give the same short message, while a missing address names
// the settings file and the key to fill in.
TEST_F(UpdateControllerTest, OfflineSaysWhyAndTheSilentCheckStaysQuiet) {
    const std::string noAddress =
        "inform: 未设置升级地址，无法在线升级。请在设置文件 " + settingsFile_.toStdString() +
        " 的[Network]一节中以MainSite=填写网站地址。查询、筛选、导出和打印不需要网络，照常可用。";
    const struct {
        const char* name;
        QString mainSite;
        std::string message;
    } cases[] = {
        {"nothing listening", closedPortOrigin(), "inform: 网络连接失败!"},
        {"site stalls", site_.origin(), "inform: 网络连接失败!"},
        {"no address set", "", noAddress},
    };
    // Replaces the page from SetUp(), so the second case connects but gets no answer and has to
    // run into the 300 ms timeout.
    site_.stall("/");
    for (const auto& c : cases) {
        prompter_.messages.clear();
        UpdateSettings s = settings();
        s.mainSite = originFromHost(c.mainSite, -1);
        s.timeout = 300ms;
        UpdateController& controller = goOnline(make(s));
        EXPECT_FALSE(controller.online()) << c.name;
        // The silent check comes first and must add no message; the single one compared below then
        // belongs to versionCheck().
        controller.silentVersionCheck();
        EXPECT_FALSE(controller.automaticCheckStarted()) << c.name;
        controller.versionCheck();
        EXPECT_EQ(messages(), Strings{c.message}) << c.name;
    }
    // The update server is set in all three cases, yet it is not contacted while the main site is
    // unreachable.
    EXPECT_EQ(secondary_.requests().size(), 0);
}

// SetUp() serves the main page and the probe, so the controller is online and only the
// announcement is missing.
TEST_F(UpdateControllerTest, AnnouncementThatCannotBeFetchedSaysConnectionFailed) {
    UpdateController& controller = goOnline(make());
    ASSERT_TRUE(controller.online());
    controller.versionCheck(); // nothing at /down/version_cz.exe
    EXPECT_EQ(messages(), Strings{"inform: 网络连接失败!"});
    EXPECT_FALSE(announcementKept());
}

// The installed versions are 331 and 20261218; equal or lower numbers are not an upgrade, and an
// empty file is treated the same way as one without version keys.
TEST_F(UpdateControllerTest, NothingNewerSaysAlreadyNewest) {
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"same versions", announcement(331, 20261218)},
        {"older versions", announcement(330, 20261101)},
        {"keys missing count 100", "[version]\r\n[URL]\r\nRJURL=http://127.0.0.1/\r\n"},
        {"empty file", ""},
    };
    // One controller serves all the cases, so each check must fetch the announcement again instead
    // of using the text from the previous one.
    UpdateController& controller = goOnline(make());
    for (const auto& c : cases) {
        prompter_.messages.clear();
        secondary_.serve("/down/version_cz.exe", c.text);
        controller.versionCheck();
        EXPECT_EQ(messages(), Strings{"inform: 你的版本已是最新!"}) << c.name;
        EXPECT_FALSE(announcementKept()) << c.name;
    }
}

// Without a marker file the controller asks for version_cz.exe but words the offer for edition B,
// which can only be upgraded through the web site.
TEST_F(UpdateControllerTest, NewerDataWithoutMarkersOffersEditionBAndOpensTheDownloadPage) {
    secondary_.serve("/down/version_cz.exe", announcement(331, 20270115));
    UpdateController& controller = goOnline(make());
    QSignalSpy opened(&controller, &UpdateController::openUrlRequested);
    QSignalSpy ended(&controller, &UpdateController::programEndRequested);

    prompter_.answers = {true};
    controller.versionCheck();
    // Only the data is newer, so the offer names only that, with 20270115 shown as 2027.01.15.
    EXPECT_EQ(messages(), Strings{std::string("ask: ") + kHead + "最新数据版本:2027.01.15" + kAskB});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toUrl(), site_.url("/download_z.html"));
    EXPECT_FALSE(announcementKept());

    // The second check on the same controller is declined: the count of opened pages stays at 1
    // from the first one.
    prompter_.answers = {false};
    controller.versionCheck();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(announcementKept());
    // Neither answer ends the program or chooses an edition to upgrade, because there is no
    // updater to run.
    EXPECT_EQ(ended.size(), 0);
    EXPECT_EQ(controller.upgradeEdition(), 0);
    EXPECT_TRUE(starts_.empty());
}

TEST_F(UpdateControllerTest, EditionAOfferDeclinedKeepsTheAnnouncementAndDoesNothingMore) {
    marker("a.txt");
    secondary_.serve("/down/version_az.exe", announcement(332, 20261218));
    UpdateController& controller = goOnline(make());
    QSignalSpy ended(&controller, &UpdateController::programEndRequested);
    prompter_.answers = {false};
    controller.versionCheck();
    // Here only the software is newer, and 332 is shown as 3.32.
    EXPECT_EQ(messages(), Strings{std::string("ask: ") + kHead + "最新软件版本:3.32" + kAskOnline});
    // Declining keeps the file for edition A, unlike edition B above, where it is removed after
    // either answer.
    EXPECT_TRUE(announcementKept());
    EXPECT_EQ(controller.upgradeEdition(), 0);
    EXPECT_EQ(ended.size(), 0);
    // The secondary server answered its probe, so the main site is not asked for the announcement.
    EXPECT_EQ(site_.requestCount("/down/version_az.exe"), 0);
}

// If the probe of the secondary server fails for any of three reasons, the announcement is taken
// from the down directory of the main site.
TEST_F(UpdateControllerTest, SecondaryServerThatDoesNotAnswerLeavesTheMainSitesDirectory) {
    LocalHttpServer stalled;
    // Only the probe path is stalled, which is enough to make this server count as not answering.
    stalled.stall("/down/version_a.exe");
    const struct {
        const char* name;
        QString updateServer;
    } cases[] = {{"nothing listening", closedPortOrigin()}, {"stalls", stalled.origin()}, {"not set", ""}};
    site_.serve("/down/version_cz.exe", announcement(331, 20270115));
    for (const auto& c : cases) {
        prompter_.messages.clear();
        UpdateSettings s = settings();
        s.updateServer = originFromHost(c.updateServer, -1);
        s.timeout = 300ms;
        goOnline(make(s)).versionCheck();
        EXPECT_EQ(messages().size(), 1u) << c.name;
    }
    // One request for each of the three cases; the fixture's own secondary server is replaced in
    // the settings and sees none.
    EXPECT_EQ(site_.requestCount("/down/version_cz.exe"), 3);
    EXPECT_EQ(secondary_.requests().size(), 0);
}

TEST_F(UpdateControllerTest, SilentCheckShowsTheBitmapOnlyWhenSomethingIsNewerAndNeverAsks) {
    // The first announcement equals the installed versions, so the check runs but reports nothing
    // newer.
    site_.serve("/down/version_cz.exe", announcement(331, 20261218));
    UpdateController& controller = goOnline(make());
    QSignalSpy shown(&controller, &UpdateController::newerReleaseAvailable);
    controller.silentVersionCheck();
    EXPECT_TRUE(controller.automaticCheckStarted());
    EXPECT_FALSE(controller.newerReleaseFound());

    site_.serve("/down/version_cz.exe", announcement(331, 20270115));
    // A repeated silent check fetches again, so a release published in the meantime is noticed.
    controller.silentVersionCheck(); // the page was shown again
    EXPECT_TRUE(controller.newerReleaseFound());
    // The signal belongs to the second check alone; the first, with nothing newer, sent none.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(announcementKept());
    EXPECT_TRUE(prompter_.messages.empty());
    // The automatic check always asks the main web site.
    EXPECT_EQ(secondary_.requests().size(), 0);
}

// The site is reachable but has no announcement; versionCheck() would report this as a failed
// connection, while here nothing is shown.
TEST_F(UpdateControllerTest, SilentCheckFailureRemovesTheAnnouncementQuietly) {
    UpdateController& controller = goOnline(make());
    controller.silentVersionCheck();
    EXPECT_FALSE(announcementKept());
    EXPECT_FALSE(controller.newerReleaseFound());
    EXPECT_TRUE(prompter_.messages.empty());
}

TEST_F(UpdateControllerTest, TimerRunsTheAutomaticCheckOnceTheSiteIsReachable) {
    site_.serve("/down/version_cz.exe", announcement(331, 20270115));
    UpdateController& controller = make();
    // Before the connectivity check, a tick only reports the state and must not start a version
    // check.
    const auto before = controller.onTimer(); // the check has not run yet
    EXPECT_FALSE(before.online);
    EXPECT_FALSE(before.finished);

    goOnline(controller);
    // Three ticks must lead to a single request: the first one online starts the automatic check
    // and the others only report the state.
    for (int tick = 0; tick < 3; ++tick) {
        const auto state = controller.onTimer();
        EXPECT_TRUE(state.online);
        EXPECT_TRUE(state.finished);
    }
    EXPECT_EQ(site_.requestCount("/down/version_cz.exe"), 1);
    EXPECT_TRUE(controller.newerReleaseFound());
}

TEST_F(UpdateControllerTest, CacheDirectoryIsCreatedForThisUserOnly) {
    site_.serve("/down/version_cz.exe", announcement(331, 20261218));
    // The silent check stores its announcement in the cache directory, so that directory must
    // exist by the time its permissions are read.
    goOnline(make()).silentVersionCheck();
    const QFileDevice::Permissions p = QFileInfo(cacheDir()).permissions();
    EXPECT_TRUE(p & QFileDevice::WriteOwner);
    // The three bits are tested together, so any one of them being set fails the test.
    EXPECT_FALSE(p & (QFileDevice::WriteGroup | QFileDevice::WriteOther | QFileDevice::ReadOther));
    EXPECT_TRUE(announcementKept());
}

} // namespace
} // namespace mocheng::update::test
