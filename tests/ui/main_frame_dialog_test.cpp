// The main window as the user meets it: its title line from the data file, the tabs,
// the page buttons online and offline, closing, and where the window can be dragged.

#include "ui/main_frame_dialog.h"

#include "ui/main_frame_ids.h"
#include "ui/query_page.h"
#include "ui/timetable_app.h"
#include "ui/web_page.h"
#include "ui/web_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QKeyEvent>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace mocheng::ui {
namespace {

// Counts the requests instead of carrying them out, so no real window move starts and no About
// dialog has to be closed.
class RecordingMainFrame : public MainFrameDialog {
public:
    using MainFrameDialog::MainFrameDialog;
    int moves = 0;
    int aboutOpened = 0;

protected:
    void startWindowMove() override { ++moves; }
    void openAboutDialog() override { ++aboutOpened; }
};

// A data file that carries only its header: the data version 20261218 at offset 76.
QString writeDataFile(const QTemporaryDir& dir, qint32 version)
{
    const QString path = dir.filePath(QStringLiteral("kelu.dll"));
    QFile f(path);
    // An ASSERT cannot be used in a function that returns a value, hence EXPECT.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray header(76, '\0');
    // Append keeps the 76 zero bytes and puts the version's four bytes after them.
    QDataStream out(&header, QIODevice::Append);
    // QDataStream writes big-endian unless told otherwise.
    out.setByteOrder(QDataStream::LittleEndian);
    out << version;
    f.write(header);
    return path;
}

class MainFrame : public ::testing::Test {
protected:
    // The data file has to exist before app is constructed, so it is written within the
    // initialiser.
    MainFrame() : app(writeDataFile(dir, 20261218))
    {
        WebAddresses web;
        web.site = QStringLiteral("http://127.0.0.1:9/mc"); // the discard port: nothing answers
        // The addresses are set before the window is made, so its pages start out with the local
        // one.
        app.setWebAddresses(web);
        window = std::make_unique<RecordingMainFrame>(app);
        window->show();
    }

    // Controls carry their decimal id as object name. The result is null when there is none.
    QAbstractButton* button(int id) { return window->findChild<QAbstractButton*>(QString::number(id)); }
    // isVisible is also false when a parent is hidden, so these two mean something only while the
    // window is shown.
    bool queryShown() { return window->queryPage().isVisible(); }
    bool webShown() { return window->webPage().isVisible(); }

    // The order of these members matters: dir must exist when app's initialiser writes the data
    // file, and the window must be destroyed before the app it refers to.
    QTemporaryDir dir;
    TimetableApp app;
    std::unique_ptr<RecordingMainFrame> window;
};

TEST_F(MainFrame, HasItsTitlesAndFixedSize)
{
    EXPECT_EQ(window->size(), QSize(1026, 762));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("最准确、最好用的列车时刻表软件"));
    QAbstractButton* title = button(ids::kTitleLine);
    ASSERT_NE(title, nullptr);
    // The number 20261218 from the data file appears split into year, month and day.
    EXPECT_EQ(title->text(), QStringLiteral("陌程时刻表V3.31版(数据版本:2026.12.18)"));
    EXPECT_FALSE(title->isEnabled());
    QTabBar& tabs = window->tabBar();
    ASSERT_EQ(tabs.count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tabs.tabText(i), MainFrameDialog::tabTexts()[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(queryShown());
    EXPECT_FALSE(webShown());
}

// Needs its own app, since the fixture always supplies a readable file.
TEST(MainFrameData, UnreadableDataFileGivesTheDefaultVersion)
{
    TimetableApp app(QStringLiteral("/nonexistent/kelu.dll"));
    MainFrameDialog window(app);
    EXPECT_EQ(window.dataVersion(), QStringLiteral("20070323"));
    EXPECT_EQ(window.findChild<QAbstractButton*>(QString::number(ids::kTitleLine))->text(),
              QStringLiteral("陌程时刻表V3.31版(数据版本:2007.03.23)"));
}

TEST_F(MainFrame, TabsSwitchPagesAndTheAboutTabOpensTheAboutDialog)
{
    window->tabBar().setCurrentIndex(1);
    EXPECT_TRUE(webShown());
    EXPECT_FALSE(queryShown());
    EXPECT_TRUE(window->webPage().browser().showsOfflineNote()) << "offline: the note, not an empty page";
    window->tabBar().setCurrentIndex(0);
    EXPECT_TRUE(queryShown());
    EXPECT_FALSE(webShown());
    window->tabBar().setCurrentIndex(2);
    // Lets an opening that was queued run before the count is read.
    QApplication::processEvents();
    EXPECT_TRUE(webShown());
    EXPECT_EQ(window->aboutOpened, 1);
    // Clicking the selected 关于 tab again opens it again.
    emit window->tabBar().tabBarClicked(2);
    // The current index was 2 already and did not change, so only the click signal can have raised
    // the count.
    QApplication::processEvents();
    EXPECT_EQ(window->aboutOpened, 2);
}

TEST_F(MainFrame, QuitTabEndsTheProgramLikeTheCloseButton)
{
    window->tabBar().setCurrentIndex(3);
    EXPECT_FALSE(window->isVisible());

    // The first window is closed by now, so the close button is tried on a second one over the
    // same app.
    RecordingMainFrame other(app);
    other.show();
    other.findChild<QAbstractButton*>(QString::number(ids::kClose))->click();
    EXPECT_FALSE(other.isVisible());
}

TEST_F(MainFrame, EscapeDoesNotEndTheProgram)
{
    // Escape rejects a Qt dialog by default, which would hide it. The window must stay.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainFrame, PageButtonsOfflineSayThatTheyNeedTheSite)
{
    for (const layout::PageButtonPlace& spec : layout::kPageButtons) {
        // Entries without a page name lead to no page of the site.
        if (!spec.page) continue;
        // Going back first hides the web page, so that webShown() below shows the effect of this
        // button and not of the one before.
        button(ids::kQueryPageButton)->click();
        ASSERT_FALSE(webShown());
        button(spec.id)->click();
        EXPECT_TRUE(webShown()) << spec.page;
        EXPECT_TRUE(window->webPage().browser().showsOfflineNote()) << spec.page;
        // The address is set to the site's page even though only the note is shown.
        EXPECT_EQ(window->webPage().browser().address(),
                  QUrl(QStringLiteral("http://127.0.0.1:9/mc/") + QString::fromLatin1(spec.page)));
    }
    button(ids::kQueryPageButton)->click(); // the way back works offline too
    EXPECT_TRUE(queryShown());
    EXPECT_FALSE(webShown());
}

TEST_F(MainFrame, PageButtonsShowTheSitesPagesOnline)
{
    // Switched on after the window was made, so this also checks that an existing window takes up
    // the change.
    app.setOnline(true);
    EXPECT_TRUE(window->webPage().browser().networkAllowed());

    button(ids::kAirTicketsButton)->click();
    EXPECT_EQ(window->webPage().browser().address(), QUrl(QStringLiteral("http://127.0.0.1:9/mc/jpyd2.htm")));
    EXPECT_TRUE(webShown());
    EXPECT_TRUE(queryShown()) << "the web page lies above the query page";

    button(ids::kHotelsButton)->click();
    EXPECT_EQ(window->webPage().browser().address(), QUrl(QStringLiteral("http://127.0.0.1:9/mc/jdyd2.htm")));
    // Unlike the air tickets page before it, this one does not leave the query page visible
    // underneath.
    EXPECT_FALSE(queryShown()) << "jdyd2 also hides the query page";

    button(ids::kQueryPageButton)->click();
    EXPECT_TRUE(queryShown());
    EXPECT_FALSE(webShown());
}

TEST_F(MainFrame, DragsOnlyFromTheTopStripOutsideButtons)
{
    struct Case {
        QPoint at;
        bool moves;
    };
    // The strip ends between y = 25, which still drags, and y = 26, which does not. At (985, 10)
    // the height is right, but the button takes the press.
    const Case cases[] = {
        {{500, 10}, true}, // banner
        {{100, 10}, true}, // on the title line, which is disabled
        {{500, 25}, true}, {{500, 26}, false}, {{500, 60}, false}, {{985, 10}, false}, // the minimise button
    };
    for (const Case& c : cases) {
        // The counter runs on over all cases, so each one looks at the difference.
        const int before = window->moves;
        // Through the window system, the press reaches whatever lies under the mouse.
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, c.at);
        // Released after each press so that the next case does not begin with the button held
        // down.
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, c.at);
        EXPECT_EQ(window->moves - before, c.moves ? 1 : 0) << "at " << c.at.x() << "," << c.at.y();
    }
}

TEST_F(MainFrame, MinimiseButtonMinimises)
{
    button(ids::kMinimise)->click();
    EXPECT_TRUE(window->isMinimized());
}

} // namespace
} // namespace mocheng::ui
