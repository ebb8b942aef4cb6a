// The query page's wiring of the online update, against a web site on 127.0.0.1: the
// timer finds the site, the automatic check marks a newer release with bitmap 1040 and
// the main window's pages come on; 在线升级 asks through the page's message boxes.

#include "page_fixture.h"

#include <QFile>

#include "local_http_server.h"
#include "ui/web_view.h"
#include "update/net/update_controller.h"

namespace mocheng::ui::testing {
namespace {

using update::test::LocalHttpServer;

constexpr const char* kNewerRelease =
    "[version]\nRJVersion=332\nRJVersion_z=332\n[Version]\nSJVersion=20070323\nSJVersion_z=20070323\n";

class OnlinePage : public PageTest {
protected:
    std::unique_ptr<QueryPage> makePage(QueryPageOptions options) override
    {
        EXPECT_TRUE(cache.isValid());
        site.serve(QStringLiteral("/"), "<html>site</html>");
        site.serve(QStringLiteral("/down/version_cz.exe"), kNewerRelease);
        update::UpdateSettings settings;
        settings.mainSite = update::originFromHost(site.origin(), -1);
        settings.timeout = std::chrono::seconds(5);
        options.updateSettings = settings;
        options.updateCacheDir = cache.path();
        return PageTest::makePage(std::move(options));
    }

    void waitForTheCheck()
    {
        for (int i = 0; i < 250 && page->adTimerActive(); ++i) QTest::qWait(20);
        ASSERT_FALSE(page->adTimerActive());
    }

    LocalHttpServer site;
    QTemporaryDir cache;
};

TEST_F(OnlinePage, TheTimerFindsTheSiteAndTheAutomaticCheckShowsTheNewRelease)
{
    EXPECT_FALSE(app.isOnline());
    waitForTheCheck();
    EXPECT_TRUE(app.isOnline());
    EXPECT_TRUE(page->updateController().automaticCheckStarted());
    EXPECT_TRUE(control(page::kNewRelease)->isVisible());
    EXPECT_TRUE(control<WebView>(page::kWebArea)->networkAllowed());
    EXPECT_EQ(site.requestCount(QStringLiteral("/down/version_cz.exe")), 1);
    EXPECT_TRUE(messages().empty()); // the automatic check says nothing
}

TEST_F(OnlinePage, OnlineUpdateAsksThroughThePagesMessageBoxes)
{
    waitForTheCheck();
    prompter.answers = {false};
    click(page::kOnlineUpdate);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].kind, base::RecordingPrompter::Message::Kind::Question);
    EXPECT_EQ(messages()[0].rfind("已有新版本", 0), 0u) << messages()[0];
}

TEST_F(OnlinePage, AfterYesToAnUpdaterThatFailsTheProgramEndsAndTheWayOutFetchesNothing)
{
    // The announced updater is unsigned; the main site's own one is there too.
    site.serve(QStringLiteral("/down/setup/index.htm"), "page");
    site.serve(QStringLiteral("/down/setup/rjxz.exe"), "#!/bin/sh\n");
    site.serve(QStringLiteral("/down/rjxz.exe"), "#!/bin/sh\n");
    site.serve(QStringLiteral("/down/version_cz.exe"),
               QByteArray(kNewerRelease) +
                   "[URL]\nRJURL=" + site.url(QStringLiteral("/down/setup/index.htm")).toEncoded() + "\n");
    QFile marker(dir.filePath(QStringLiteral("c.txt"))); // edition C updates itself
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    waitForTheCheck();
    prompter.answers = {true};
    click(page::kOnlineUpdate);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1], "升级程序下载失败或未通过真实性校验，未能升级，请去网站下载最新!");
    EXPECT_FALSE(page->isVisible()) << "the program ends";
    page.reset(); // the page goes with the window
    EXPECT_EQ(site.requestCount(QStringLiteral("/down/rjxz.exe")), 0);
    EXPECT_EQ(site.requestCount(QStringLiteral("/down/setup/rjxz.exe")), 1);
}

TEST_F(PageTest, OnlineUpdateWithoutAnAddressSaysNoneIsSet)
{
    click(page::kOnlineUpdate);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind("未设置升级地址，无法在线升级。", 0), 0u) << messages()[0];
}

// The site answers, but its announcement comes a byte a second: the automatic check waits.
// The check runs its own event loop (from the page's timer, or as the page is first shown),
// so the close has to come in there, as the user's click on the close button would; the
// closer runs from before the page exists.
class SlowAnnouncementPage : public OnlinePage {
protected:
    std::unique_ptr<QueryPage> makePage(QueryPageOptions options) override
    {
        auto made = OnlinePage::makePage(std::move(options));
        site.setRoute(QStringLiteral("/down/version_cz.exe"),
                      {200, QByteArray(100000, ';'), LocalHttpServer::Mode::Trickle});
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, &closer, [this] {
            if (!page || closed || site.requestCount(QStringLiteral("/down/version_cz.exe")) == 0) return;
            busyWhenClosed = page->updateController().busy();
            closed = true;
            page->close();
        });
        closer.start();
        return made;
    }

    QTimer closer;
    bool closed = false;
    bool busyWhenClosed = false;
};

TEST_F(SlowAnnouncementPage, ClosingTheWindowEndsTheRunningCheck)
{
    for (int i = 0; i < 250 && !closed; ++i) QTest::qWait(20);
    closer.stop();
    ASSERT_TRUE(closed);
    EXPECT_TRUE(busyWhenClosed);
    EXPECT_FALSE(page->updateController().busy());
    EXPECT_FALSE(control(page::kNewRelease)->isVisible());
    EXPECT_TRUE(messages().empty());
}

} // namespace
} // namespace mocheng::ui::testing
