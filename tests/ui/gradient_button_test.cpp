// GradientButton: the 64-band gradient by hover and pressed look, the edge pens, and a
// painted button that shows them.

#include "ui/controls/gradient_button.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace mocheng::ui {
namespace {

// Ties the painted look of the gradient button to the arithmetic behind it. The static functions
// for bands, rows and edge pens are checked against fixed values first, and the painting tests
// then use them to predict pixels of a grabbed button. Hover is set by a synthetic enter event,
// while focus needs a window that is really active.
struct BandCase {
    int band;
    bool hover, pressedLook;
    QColor expected;
};

// The components are (p, p, r) when plain, (p, p, q) when pressed, (q, q, r) on hover and (q, q,
// p) for both. Division drops the remainder: band 30 gives p = 255 - 10 = 245 and r = 255 - 6 =
// 249.
TEST(GradientButtonBands, ComponentsFallByThirdsQuartersAndFifths)
{
    // Band 63: p = 255 − 21, q = 255 − 15, r = 255 − 12.
    const BandCase cases[] = {
        {0, false, false, {255, 255, 255}},  {0, true, true, {255, 255, 255}},   {63, false, false, {234, 234, 243}},
        {63, false, true, {234, 234, 240}},  {63, true, false, {240, 240, 243}}, {63, true, true, {240, 240, 234}},
        {30, false, false, {245, 245, 249}},
    };
    for (const BandCase& c : cases)
        EXPECT_EQ(GradientButton::bandColour(c.band, c.hover, c.pressedLook), c.expected)
            << "band " << c.band << " hover " << c.hover << " pressed " << c.pressedLook;
}

TEST(GradientButtonBands, RowsMapProportionallyAndStopAtTheLastBand)
{
    EXPECT_EQ(GradientButton::bandOfRow(0, 20), 0);
    EXPECT_EQ(GradientButton::bandOfRow(10, 20), 32);
    // The band is row * 64 / height, rounded down: 19 * 64 / 20 = 60.8 gives 60. Row 20 would give
    // 64 and is held at 63, and a height of 0 gives band 0.
    EXPECT_EQ(GradientButton::bandOfRow(19, 20), 60);
    EXPECT_EQ(GradientButton::bandOfRow(20, 20), 63);
    EXPECT_EQ(GradientButton::bandOfRow(500, 20), 63);
    EXPECT_EQ(GradientButton::bandOfRow(3, 0), 0);
}

TEST(GradientButtonEdges, OrangeForTheMouseBlueForTheFocus)
{
    const QColor orange(250, 196, 88);
    const QColor blue(153, 198, 252);
    EXPECT_EQ(GradientButton::edgePens(true, false)[0].colour, orange);
    // With both the mouse and the focus present, the mouse colour wins.
    EXPECT_EQ(GradientButton::edgePens(true, true)[0].colour, orange);
    EXPECT_EQ(GradientButton::edgePens(false, true)[0].colour, blue);
    const auto pens = GradientButton::edgePens(false, true);
    EXPECT_EQ(pens[0].width, 3);
    EXPECT_EQ(pens[3].width, 2);
}

void enter(QWidget& w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&w, &e);
}

TEST(GradientButtonPainting, GradientTopToBottomAndOrangeEdgeOnHover)
{
    GradientButton button(QStringLiteral("查询"));
    button.resize(80, 24);
    // Inner rectangle: 2 pixels in from each side, 20 rows high.
    QImage plain = button.grab().toImage();
    EXPECT_EQ(plain.pixelColor(40, 2), QColor(255, 255, 255));
    // Row 21 is inner row 19, the last one, so the gradient ends at band 60 and not at 63.
    EXPECT_EQ(plain.pixelColor(6, 21), GradientButton::bandColour(60, false, false));
    EXPECT_EQ(plain.pixelColor(0, 12), QColor(Qt::black)) << "outline";

    enter(button);
    ASSERT_TRUE(button.isHovered());
    QImage hovered = button.grab().toImage();
    EXPECT_EQ(hovered.pixelColor(2, 12), QColor(250, 196, 88)) << "left edge pen";
    // Inner row 10 is band 32, where hover gives a red of 255 - 8 = 247 and the plain look 245.
    // Red does not depend on the pressed look.
    EXPECT_EQ(hovered.pixelColor(40, 12).red(),
              GradientButton::bandColour(GradientButton::bandOfRow(10, 20), true, false).red());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.isHovered());
    EXPECT_EQ(button.grab().toImage().pixelColor(2, 12), plain.pixelColor(2, 12));
}

TEST(GradientButtonPainting, FocusGivesTheBlueEdgeAndThePressedLook)
{
    QWidget window;
    auto* button = new GradientButton(QStringLiteral("查询"), &window);
    button->setGeometry(10, 10, 80, 24);
    window.show();
    window.activateWindow();
    // Focus arrives only in an active window, so the test waits for that before calling setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    // In the middle, band 32 gives a blue of 247 with the pressed look and would give 249 without
    // it.
    const QImage image = button->grab().toImage();
    EXPECT_EQ(image.pixelColor(2, 12), QColor(153, 198, 252));
    // Pressed look without the mouse: blue component q instead of r.
    EXPECT_EQ(image.pixelColor(40, 12), GradientButton::bandColour(GradientButton::bandOfRow(10, 20), false, true));
}

} // namespace
} // namespace mocheng::ui
