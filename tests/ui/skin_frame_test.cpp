// SkinFrame on a real window: taking over the frame, the outline, the caption buttons
// and moving; and the about dialog, which takes the shipped theme from the working
// directory.

#include "ui/about_dialog.h"
#include "ui/controls/skin_frame.h"

#include "skin_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace mocheng::ui {
namespace {

// Drives a skin frame on a live dialog with synthetic mouse events and checks the window flags,
// margins, mask and zones that result. This subclass counts the requests to move the window or
// open its menu and does not pass them on, so no test enters a native move or menu. The fixture
// loads the theme, attaches the frame and then shows the dialog; attaching without a loaded theme
// leaves a window untouched. The about dialog tests check that its skin depends on the directory
// passed in, and that its link buttons go through a replaceable opener.
class RecordingSkinFrame : public SkinFrame {
public:
    using SkinFrame::SkinFrame;
    int moves = 0;
    int menus = 0;

protected:
    void startSystemMove() override { ++moves; }
    void showSystemMenu(QPoint) override { ++menus; }
};

// Delivers one event directly to the widget, with the position in the widget's own coordinates.
// The call is synchronous, so the frame's state can be checked on the next line.
void mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    // Qt reports the buttons held after the event: none after a release, the pressed one after a
    // press. A move names no button of its own but still carries the given one as held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// A 400 × 300 dialog under the shipped theme: caption 30, borders 6, close at width − 30.
class SkinnedDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // against an unskinned dialog.
        ASSERT_TRUE(skin.loadTheme(QStringLiteral("theme2.ini"), QStringLiteral(MOCHENG_THEME_DIR)));
        auto* layout = new QVBoxLayout(&dialog);
        // With no layout margins, the editor's position comes from the frame's margins alone.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QPlainTextEdit(&dialog));
        dialog.resize(400, 300);
        // Attaching changes the window flags, and Qt hides a visible window when that happens, so
        // it comes before show.
        skin.attach(&dialog);
        dialog.show();
    }
    // Derived from the theme and the current width, so the tests hold no coordinates of the button
    // themselves.
    QPoint closeButton() const { return skin.theme().buttonRect(skin.theme().close, dialog.width()).center(); }

    // Declared before the frame, so the frame is destroyed while the dialog it is attached to
    // still exists.
    QDialog dialog;
    RecordingSkinFrame skin;
};

TEST_F(SkinnedDialog, TakesOverTheFrameAndCutsTheOutline)
{
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    // The order is left, top, right, bottom: the caption height replaces the top border.
    EXPECT_EQ(dialog.contentsMargins(), QMargins(6, 30, 6, 6));
    EXPECT_EQ(dialog.findChild<QPlainTextEdit*>()->geometry().topLeft(), QPoint(6, 30));
    const QRegion outline = dialog.mask();
    // An empty mask contains no point, so the corner check below would pass even if no outline had
    // been set.
    ASSERT_FALSE(outline.isEmpty());
    EXPECT_FALSE(outline.contains(QPoint(0, 0))) << "rounded corner";
    EXPECT_TRUE(outline.contains(QPoint(200, 2)));
    EXPECT_TRUE(outline.contains(QPoint(200, 150)));
    // Row 299 is the last one; the outline reaches the bottom left, unlike the rounded top left
    // corner.
    EXPECT_TRUE(outline.contains(QPoint(1, 299)));
}

TEST_F(SkinnedDialog, CloseButtonClosesOnlyWhenPressedAndReleasedOnIt)
{
    mouse(dialog, QEvent::MouseMove, closeButton());
    EXPECT_EQ(skin.hoverZone(), SkinZone::CloseButton);
    // The press and the release must both fall on the button; a release there after a press on the
    // caption does not count.
    mouse(dialog, QEvent::MouseButtonPress, {200, 15});
    mouse(dialog, QEvent::MouseButtonRelease, closeButton());
    EXPECT_TRUE(dialog.isVisible()) << "pressed on the title bar";
    mouse(dialog, QEvent::MouseButtonPress, closeButton());
    EXPECT_EQ(skin.pressedZone(), SkinZone::CloseButton);
    mouse(dialog, QEvent::MouseButtonRelease, closeButton());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SkinnedDialog, TitleBarMovesTheWindowAndOpensTheSystemMenu)
{
    // The move is requested by the press itself, before any release.
    mouse(dialog, QEvent::MouseButtonPress, {200, 15});
    EXPECT_EQ(skin.moves, 1);
    mouse(dialog, QEvent::MouseButtonRelease, {200, 15});
    mouse(dialog, QEvent::MouseButtonPress, {200, 150});
    EXPECT_EQ(skin.moves, 1) << "the client area does not move the window";
    // The right button on the caption and the left button on the icon both lead to the system
    // menu, so the counter goes from 1 to 2.
    mouse(dialog, QEvent::MouseButtonPress, {200, 15}, Qt::RightButton);
    EXPECT_EQ(skin.menus, 1);
    mouse(dialog, QEvent::MouseButtonPress, {10, 10}); // the icon
    EXPECT_EQ(skin.menus, 2);
}

TEST(SkinFrameWithoutTheme, LeavesTheWindowAlone)
{
    testing::ThemeDir empty;
    SkinFrame skin;
    EXPECT_FALSE(skin.loadTheme(QStringLiteral("theme2.ini"), empty.path()));
    QDialog dialog;
    // Taken before attaching, so the comparison shows that attach changed nothing.
    const Qt::WindowFlags flags = dialog.windowFlags();
    skin.attach(&dialog);
    EXPECT_EQ(skin.window(), nullptr);
    EXPECT_EQ(dialog.windowFlags(), flags);
    EXPECT_EQ(dialog.contentsMargins(), QMargins());
}

// Changes the process-wide current directory for one scope. The destructor puts the old one back
// even when a fatal assertion leaves the test early, so later tests are not affected.
class WorkingDirectory {
public:
    // The old path is stored by the initialiser, before the body changes the directory.
    explicit WorkingDirectory(const QString& dir) : old_(QDir::currentPath()) { QDir::setCurrent(dir); }
    ~WorkingDirectory() { QDir::setCurrent(old_); }

private:
    QString old_;
};

TEST(AboutDialog, SkinnedFromTheThemeDirectoryItIsGivenNeverTheWorkingDirectory)
{
    {
        AboutDialog about(QStringLiteral("331"), QStringLiteral("20261218"), {}, QStringLiteral(MOCHENG_THEME_DIR));
        EXPECT_TRUE(about.skin().isLoaded());
        EXPECT_TRUE(about.windowFlags().testFlag(Qt::FramelessWindowHint));
        // The title formats both raw numbers: 20261218 becomes 2026.12.18 and 331 becomes 3.31.
        EXPECT_EQ(about.windowTitle(), QStringLiteral("关于陌程时刻表 ( 数据版本: 2026.12.18 软件版本:3.31 )"));
    }
    {
        // Started from the theme's own directory, without being given it.
        WorkingDirectory cwd(QStringLiteral(MOCHENG_THEME_DIR));
        AboutDialog plain(QStringLiteral("331"), QStringLiteral("20261218"), {}, {});
        EXPECT_FALSE(plain.skin().isLoaded());
        EXPECT_FALSE(plain.windowFlags().testFlag(Qt::FramelessWindowHint));
    }
    testing::ThemeDir empty;
    // The working directory holds a usable theme and the given one does not; a failed load must
    // not fall back to the former.
    WorkingDirectory cwd(QStringLiteral(MOCHENG_THEME_DIR));
    AboutDialog plain(QStringLiteral("331"), QStringLiteral("20261218"), {}, empty.path());
    EXPECT_FALSE(plain.skin().isLoaded());
    EXPECT_FALSE(plain.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(AboutDialog, ShowsTheUsageNotesAndOpensOnlyWebAddresses)
{
    WebAddresses web;
    web.home = QStringLiteral("http://trains.example/");
    web.forum = QStringLiteral("http://trains.example/bbs");
    // A local file address, which the dialog has to refuse while it accepts the two http ones.
    web.sponsor = QStringLiteral("file:///etc/passwd");
    AboutDialog about(QStringLiteral("331"), QStringLiteral("20070323"), web, {});
    QList<QUrl> opened;
    // Collects the addresses so that no browser starts.
    about.setLinkOpener([&](const QUrl& url) { opened << url; });

    auto* usage = about.findChild<QPlainTextEdit*>(QStringLiteral("1012"));
    ASSERT_NE(usage, nullptr);
    EXPECT_TRUE(usage->isReadOnly());
    // The raw usage text uses CR LF line ends, as its ending below shows, while the edit control
    // gives back plain LF.
    EXPECT_FALSE(usage->toPlainText().contains(u'\r'));
    EXPECT_TRUE(usage->toPlainText().startsWith(QStringLiteral("使用说明:\n\n1.查询后可再次筛选。")));
    EXPECT_TRUE(usage->toPlainText().contains(QStringLiteral("F8车\n  次、发到查询")));
    // The product is called by one name throughout.
    EXPECT_TRUE(usage->toPlainText().contains(QStringLiteral("\n\n陌程时刻表独有的特色：\n")));
    EXPECT_TRUE(usage->toPlainText().contains(QStringLiteral("\n\n陌程时刻表的目标：做最专业的铁路时刻表!\n")));
    EXPECT_TRUE(AboutDialog::usageText().endsWith(
        QStringLiteral("\r\n力争成为同类软件中票价计算最准确的，数据更新最及时的时刻表软件。")));

    // The buttons are found by object names that are their control numbers in decimal.
    for (int id : {AboutDialog::kHomeButton, AboutDialog::kForumButton, AboutDialog::kSponsorButton})
        about.findChild<QAbstractButton*>(QString::number(id))->click();
    ASSERT_EQ(opened.size(), 2) << "a page that is no web address is not opened";
    EXPECT_EQ(opened[0], QUrl(web.home));
    EXPECT_EQ(opened[1], QUrl(web.forum));
}

} // namespace
} // namespace mocheng::ui
