// Reading a skin theme: keys, defaults, the fixed bitmap names, colours, caption buttons,
// and the hit-test zones of the resulting frame.

#include "ui/controls/skin_theme.h"

#include "skin_fixture.h"

#include <gtest/gtest.h>

namespace mocheng::ui {
namespace {

using testing::kPieceKeys;
using testing::ThemeDir;

// Writes small themes into temporary directories, loads them and checks the resulting numbers,
// colours and pictures. The picture sizes carry the arithmetic: each border is half the thickness
// of its piece, and a second split is measured back from the far edge. Loading gives an empty
// optional when the INI file, a piece key, a piece picture or a needed button picture is missing,
// so the tests assert a value before they use the theme. The last fixture passes a loaded theme to
// the hit test, which works from sizes and a state alone and needs no window.
TEST(SkinThemeReading, MissingFileGivesNoTheme)
{
    ThemeDir dir;
    dir.standardPieces();
    EXPECT_FALSE(SkinTheme::load(dir.path(), QStringLiteral("theme2.ini")).has_value());
}

TEST(SkinThemeReading, PiecesAloneTakeEveryDefault)
{
    ThemeDir dir;
    dir.standardPieces();
    dir.ini(kPieceKeys);
    // An unlikely colour in the passed palette proves that the title colours default to its
    // HighlightedText and not to a constant.
    QPalette system;
    system.setColor(QPalette::HighlightedText, QColor(1, 2, 3));
    const auto theme = SkinTheme::load(dir.path(), QStringLiteral("theme2.ini"), system);
    ASSERT_TRUE(theme.has_value());
    // Half the height of the 60 high top piece; the side and bottom borders are likewise half of
    // 12.
    EXPECT_EQ(theme->captionHeight, 30);
    EXPECT_EQ(theme->leftWidth, 6);
    EXPECT_EQ(theme->rightWidth, 6);
    EXPECT_EQ(theme->bottomHeight, 6);
    EXPECT_EQ(theme->buttonImageCount, 3);
    EXPECT_EQ(theme->textShift, 0);
    EXPECT_FALSE(theme->usesTransparency);
    EXPECT_EQ(theme->transparent, QColor(255, 0, 255));
    // The bar and menu defaults are fixed greys, unlike the title colours, which follow the
    // palette.
    EXPECT_EQ(theme->bar, QColor(207, 207, 207));
    EXPECT_EQ(theme->menu, QColor(207, 207, 207));
    EXPECT_EQ(theme->titleText, QColor(1, 2, 3));
    EXPECT_EQ(theme->inactiveTitleText, QColor(1, 2, 3));
    // Without a ButtonCount no button is read, and the theme is still valid.
    EXPECT_FALSE(theme->close.loaded());
    // Splits 0/0: the first segment is empty, the middle runs to the end, and the
    // second split is raised above the first.
    EXPECT_EQ(theme->topSplits.first, 0);
    EXPECT_EQ(theme->topSplits.second, 120);
}

TEST(SkinThemeReading, EveryFramePieceIsNeeded)
{
    // All four pictures exist in this case, so only the absent Left key can cause the rejection.
    const char* const withoutLeftKey = "[Personality]\nTop=x\nRight=x\nBottom=x\n";
    ThemeDir noKey;
    noKey.standardPieces();
    noKey.ini(withoutLeftKey);
    EXPECT_FALSE(SkinTheme::load(noKey.path(), QStringLiteral("theme2.ini")).has_value());

    ThemeDir noFile;
    // The reverse case: all keys are given, but right.bmp is never written.
    noFile.image("top.bmp", {120, 60});
    noFile.image("left.bmp", {12, 100});
    noFile.image("bottom.bmp", {60, 12});
    noFile.ini(kPieceKeys);
    EXPECT_FALSE(SkinTheme::load(noFile.path(), QStringLiteral("theme2.ini")).has_value());
}

TEST(SkinThemeReading, PieceKeysNameNoFileTheFixedNamesAreLoaded)
{
    ThemeDir dir;
    dir.standardPieces();
    // The named files do not exist, and the section and keys are in mixed case. Loading succeeds
    // because the values are not used as file names and the case of the names does not matter.
    dir.ini("[personality]\ntop=elsewhere/a.png\nLEFT=b\nRight=c\nbottom=d\n");
    EXPECT_TRUE(SkinTheme::load(dir.path(), QStringLiteral("theme2.ini")).has_value());
}

TEST(SkinThemeReading, SplitsSizesAndTextShifts)
{
    ThemeDir dir;
    dir.standardPieces();
    dir.ini("[Personality]\nTop=1\nLeft=1\nRight=1\nBottom=1\n"
            "TopTopHeight=10\nTopBotHeight=15\nLeftTopHeight=34\nLeftBotHeight=8\n"
            "RightTopHeight=20\nRightBotHeight=95\nBottomTopHeight=4\nBottomBotHeight=4\n"
            "TextShift=28\nTextShiftVert=3\nDialogBmp=c:\\skins\\back.png\n");
    const auto t = SkinTheme::load(dir.path(), QStringLiteral("theme2.ini"));
    ASSERT_TRUE(t.has_value());
    // For the top and bottom pieces the splits run along the width, for the left and right ones
    // along the height, although all the keys say Height.
    EXPECT_EQ(t->topSplits.first, 10);
    EXPECT_EQ(t->topSplits.second, 105); // width 120 − 15
    EXPECT_EQ(t->leftSplits.second, 92); // height 100 − 8
    EXPECT_EQ(t->rightSplits.second, 21) << "100 − 95 is not past the first split: raised to 20 + 1";
    // The bottom piece is 60 wide, so the split is at 60 − 4.
    EXPECT_EQ(t->bottomSplits.second, 56);
    EXPECT_EQ(t->textShift, 28);
    EXPECT_EQ(t->textShiftVert, 3);
    // Only the last part of the path is kept, with the backslash taken as a separator.
    EXPECT_EQ(t->dialogBitmapName, QStringLiteral("back.png"));
    EXPECT_TRUE(t->dialogBitmap.isNull()) << "a dialog bitmap that is missing is no failure";
}

TEST(SkinThemeColours, ParseThreeNumbersOrNothing)
{
    EXPECT_EQ(parseSkinColour(QStringLiteral("1 2 3")), QColor(1, 2, 3));
    // Tabs, repeated spaces and spaces at the ends all separate or surround the numbers without
    // harm.
    EXPECT_EQ(parseSkinColour(QStringLiteral(" 255\t0   255 ")), QColor(255, 0, 255));
    EXPECT_FALSE(parseSkinColour(QStringLiteral("1 2")).has_value());
    // The count must be exactly three; extra numbers are not ignored.
    EXPECT_FALSE(parseSkinColour(QStringLiteral("1 2 3 4")).has_value());
    EXPECT_FALSE(parseSkinColour(QStringLiteral("red green blue")).has_value());
    // A component above 255 makes the whole colour invalid and is not clamped.
    EXPECT_FALSE(parseSkinColour(QStringLiteral("256 0 0")).has_value());
    EXPECT_FALSE(parseSkinColour(QString()).has_value());
}

TEST(SkinThemeColours, GivenColoursReplaceDefaultsTransparentOnlyWithTransparency)
{
    // Both themes share this text, so the different results for TransColor come from UsesTran
    // alone.
    const char* const colours = "[Colours]\nTitleText=10 20 30\nInactiveTitleText=\nBarColor=1 1 1\n"
                                "TransColor=0 255 0\nButtonFace=9 9 9\n";
    ThemeDir off;
    off.standardPieces();
    // The joined string is a temporary that lives until the end of this statement, by which time
    // ini has written the file.
    off.ini((std::string(kPieceKeys) + colours).c_str());
    QPalette system;
    system.setColor(QPalette::HighlightedText, QColor(7, 7, 7));
    const auto a = SkinTheme::load(off.path(), QStringLiteral("theme2.ini"), system);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->titleText, QColor(10, 20, 30));
    EXPECT_EQ(a->inactiveTitleText, QColor(7, 7, 7)) << "an empty key keeps the default";
    EXPECT_EQ(a->bar, QColor(1, 1, 1));
    EXPECT_EQ(a->buttonFace, QColor(9, 9, 9));
    EXPECT_EQ(a->transparent, QColor(255, 0, 255)) << "TransColor is read only with UsesTran";

    ThemeDir on;
    on.standardPieces();
    // UsesTran has to come before the colours: the piece keys leave the [Personality] section
    // open, and [Colours] would claim any key placed after it.
    on.ini((std::string(kPieceKeys) + "UsesTran=1\n" + colours).c_str());
    const auto b = SkinTheme::load(on.path(), QStringLiteral("theme2.ini"));
    ASSERT_TRUE(b.has_value());
    EXPECT_TRUE(b->usesTransparency);
    EXPECT_EQ(b->transparent, QColor(0, 255, 0));
}

TEST(SkinThemeButtons, ActionsPickTheFixedFilesASecondMaximizeIsRestore)
{
    ThemeDir dir;
    dir.standardPieces();
    // Each strip is 66 wide, which divides evenly into the default three images of 22.
    dir.image("close.bmp", {66, 20});
    dir.image("max.bmp", {66, 20});
    dir.image("restore.bmp", {66, 20});
    dir.image("min.bmp", {66, 20});
    // Action 0 is close, 1 maximize and 2 minimize. ButtonCount is appended while [Personality] is
    // still open, and the ButtonImage value names a file that does not exist and is not needed.
    dir.ini((std::string(kPieceKeys) + "ButtonCount=4\n"
                                       "[Button0]\nButtonImage=whatever.bmp\nAction=0\nXCoord=30\nYCoord=5\n"
                                       "[Button1]\nAction=1\nXCoord=54\nYCoord=5\n"
                                       "[Button2]\nAction=1\nXCoord=54\nYCoord=5\n"
                                       "[Button3]\nAction=2\nXCoord=78\nYCoord=4\n")
                .c_str());
    const auto t = SkinTheme::load(dir.path(), QStringLiteral("theme2.ini"));
    ASSERT_TRUE(t.has_value());
    EXPECT_TRUE(t->close.loaded());
    EXPECT_TRUE(t->maximize.loaded());
    // Filled by Button2, the second entry with Action 1; the first one went to maximize.
    EXPECT_TRUE(t->restore.loaded());
    EXPECT_TRUE(t->minimize.loaded());
    // One strip image: 66 / 3 wide, the bitmap's height, XCoord left of the right edge.
    EXPECT_EQ(t->buttonRect(t->close, 300), QRect(270, 5, 22, 20));
    // The left edge is 300 − 78 = 222, and YCoord is the top.
    EXPECT_EQ(t->buttonRect(t->minimize, 300), QRect(222, 4, 22, 20));
    // Images are counted from 0, so 2 is the last of the three.
    EXPECT_EQ(t->buttonImage(t->close, 2).size(), QSize(22, 20));
}

TEST(SkinThemeButtons, AButtonBitmapThatDoesNotLoadRejectsTheTheme)
{
    ThemeDir dir;
    dir.standardPieces();
    dir.image("close.bmp", {66, 20});
    // The close picture loads but min.bmp is missing; one bad button rejects the whole theme and
    // is not just dropped.
    dir.ini((std::string(kPieceKeys) + "ButtonCount=2\n[Button0]\nAction=0\n[Button1]\nAction=2\n").c_str());
    EXPECT_FALSE(SkinTheme::load(dir.path(), QStringLiteral("theme2.ini")).has_value());
}

// Frame of the hit-test cases: window 300 × 200, caption 30, borders 6, close button
// 22 × 20 at (270, 5), minimise at (222, 4).
class SkinHitTest : public ::testing::Test {
protected:
    // Loads the theme once per test through the normal reader, so the hit test works on the same
    // values a real window would get.
    void SetUp() override
    {
        dir.standardPieces();
        dir.image("close.bmp", {66, 20});
        dir.image("min.bmp", {66, 20});
        dir.ini((std::string(kPieceKeys) +
                 "ButtonCount=2\n[Button0]\nAction=0\nXCoord=30\nYCoord=5\n[Button1]\nAction=2\nXCoord=78\nYCoord=4\n")
                    .c_str());
        auto t = SkinTheme::load(dir.path(), QStringLiteral("theme2.ini"));
        ASSERT_TRUE(t.has_value());
        // Copied out of the optional, which ends with this method.
        theme = *t;
    }
    // Fixes the window size at 300 × 200, so the right border starts at x = 294 and the bottom
    // border at y = 194.
    SkinZone at(int x, int y, SkinWindowState state) const { return skinHitTest(theme, {300, 200}, {x, y}, state); }

    ThemeDir dir;
    SkinTheme theme;
};

TEST_F(SkinHitTest, ZonesOfAFixedSizeDialog)
{
    // The default state has no sizing frame, no minimise box and is not maximized.
    const SkinWindowState fixed;
    // The button covers x 270 to 291 and y 5 to 24, so this point is inside.
    EXPECT_EQ(at(275, 10, fixed), SkinZone::CloseButton);
    EXPECT_EQ(at(230, 10, fixed), SkinZone::Caption) << "no minimise box: its picture is no button";
    EXPECT_EQ(at(8, 8, fixed), SkinZone::SystemMenu);
    EXPECT_EQ(at(100, 15, fixed), SkinZone::Caption);
    EXPECT_EQ(at(100, 3, fixed), SkinZone::Client) << "the title bar starts 5 rows down";
    EXPECT_EQ(at(2, 100, fixed), SkinZone::Client) << "no sizing without a sizing frame";
    EXPECT_EQ(at(150, 100, fixed), SkinZone::Client);
}

TEST_F(SkinHitTest, SizingZonesOnlyWhileResizableAndNotMaximized)
{
    SkinWindowState sizable;
    sizable.resizable = true;
    // Needed for the next check: the same point counted as caption while the window had no
    // minimise box.
    sizable.hasMinimize = true;
    EXPECT_EQ(at(230, 10, sizable), SkinZone::MinimizeButton);
    EXPECT_EQ(at(2, 2, sizable), SkinZone::TopLeft);
    // Row 20 is far below the 6 pixel border, yet still a corner: at the sides the top corners
    // reach down along the caption.
    EXPECT_EQ(at(297, 20, sizable), SkinZone::TopRight);
    EXPECT_EQ(at(2, 197, sizable), SkinZone::BottomLeft);
    EXPECT_EQ(at(297, 197, sizable), SkinZone::BottomRight);
    EXPECT_EQ(at(2, 100, sizable), SkinZone::Left);
    // Just inside the right border, at 296 of 294 to 299.
    EXPECT_EQ(at(296, 100, sizable), SkinZone::Right);
    EXPECT_EQ(at(150, 196, sizable), SkinZone::Bottom);
    // Row 3 lies above the title bar, which starts at row 5; it is client area in a fixed dialog
    // but sizes the window here.
    EXPECT_EQ(at(150, 3, sizable), SkinZone::Top);
    EXPECT_EQ(at(8, 8, sizable), SkinZone::SystemMenu) << "the icon comes before the corners";

    // The window stays marked as resizable, so this shows that being maximized alone turns the
    // sizing zones off.
    sizable.maximized = true;
    EXPECT_EQ(at(2, 100, sizable), SkinZone::Client);
    EXPECT_EQ(at(150, 3, sizable), SkinZone::Client);
}

} // namespace
} // namespace mocheng::ui
