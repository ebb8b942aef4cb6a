// BitmapButton: which image each state shows, where the text goes, the mouse-over
// tracking and the failure rule of setBitmaps.

#include "ui/controls/bitmap_button.h"
#include "ui/controls/bitmap_store.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

namespace mocheng::ui {
namespace {

using Choice = BitmapButton::ImageChoice;

// Checks the bitmap button from its pure decisions up to its painted pixels. Tables of cases drive
// chooseImage and textOrigin without any widget. Later tests send synthetic move, leave and focus
// events to live buttons, then grab them and compare pixels, so an event must come before the grab
// that shows its effect. Where bitmaps are decoded late, a second button given the finished images
// takes the same events and serves as the reference. The icon test works the same way, with an
// icon made of the files as its reference.
struct ImageCase {
    const char* name;
    bool disabled, pressed, over;
    // Slot 0 is the normal image; expected indexes 1, 2 and 3 stand for pressed, over and
    // disabled.
    std::array<bool, 4> present;
    // Cases that give only {0} leave shifted and disabledLook at their defaults. An index of -1
    // means that nothing is drawn.
    Choice expected;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// ImageCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class BitmapButtonImage : public ::testing::TestWithParam<ImageCase> {};

TEST_P(BitmapButtonImage, FollowsTheStateWithFallbacks)
{
    const ImageCase& c = GetParam();
    const Choice got = BitmapButton::chooseImage(c.disabled, c.pressed, c.over, c.present);
    EXPECT_EQ(got.index, c.expected.index);
    // The flags need their own checks: without their own images, pressed and disabled both fall
    // back to index 0 and differ only in shifted and disabledLook.
    EXPECT_EQ(got.shifted, c.expected.shifted);
    EXPECT_EQ(got.disabledLook, c.expected.disabledLook);
}

constexpr std::array<bool, 4> kAll{true, true, true, true};
constexpr std::array<bool, 4> kNormalOnly{true, false, false, false};

// The Disabled case also sets pressed and over, which together with PressedWinsOverHover fixes the
// precedence: disabled, pressed, over. The names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    States, BitmapButtonImage,
    ::testing::Values(ImageCase{"Normal", false, false, false, kAll, {0}},
                      ImageCase{"Pressed", false, true, false, kAll, {1}},
                      ImageCase{"PressedWinsOverHover", false, true, true, kAll, {1}},
                      ImageCase{"Over", false, false, true, kAll, {2}},
                      ImageCase{"Disabled", true, true, true, kAll, {3}},
                      ImageCase{"PressedWithoutImageShiftsNormal", false, true, false, kNormalOnly, {0, true, false}},
                      ImageCase{"OverWithoutImageShowsNormal", false, false, true, kNormalOnly, {0}},
                      ImageCase{"DisabledWithoutImageGreysNormal", true, false, false, kNormalOnly, {0, false, true}},
                      ImageCase{"NoNormalImageDrawsNothing", false, true, true, {false, true, true, true}, {-1}}),
    [](const ::testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

struct TextCase {
    QSize button, text;
    int alignment;
    bool pressed;
    QPoint expected;
};

TEST(BitmapButtonText, BoxIsPlacedByFifthsOfTheFreeWidth)
{
    // The y value is half the free height less one: 20 - 12 = 8 gives 3, and 27 - 15 = 12 gives 5.
    // Widths use integer division, so 81 / 5 gives 16. A free width of -10 gives x = -2: text too
    // wide is not clamped to the left edge.
    const TextCase cases[] = {
        {{100, 20}, {40, 12}, 0, false, {12, 3}},  // one fifth of 60
        {{100, 20}, {40, 12}, 1, false, {48, 3}},  // four fifths
        {{100, 20}, {40, 12}, 2, false, {30, 3}},  // centred
        {{100, 20}, {40, 12}, 2, true, {31, 4}},   // pressed offset
        {{381, 27}, {300, 15}, 0, false, {16, 5}}, // the main window's title line
        {{30, 20}, {40, 12}, 0, false, {-2, 3}},   // wider than the button
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(BitmapButton::textOrigin(c.button, c.text, c.alignment, c.pressed), c.expected)
            << "alignment " << c.alignment << " width " << c.button.width();
}

QPixmap filled(QColor colour, QSize size = {20, 20})
{
    // A new QPixmap has undefined contents until it is filled.
    QPixmap p(size);
    p.fill(colour);
    return p;
}

TEST(BitmapButtonSetters, RefuseBadAlignmentAndChain)
{
    BitmapButton button;
    EXPECT_EQ(button.alignment(), 2);
    EXPECT_FALSE(button.setAlignment(3));
    EXPECT_FALSE(button.setAlignment(-1));
    // A refused value must leave the earlier alignment in place.
    EXPECT_EQ(button.alignment(), 2);
    EXPECT_TRUE(button.setAlignment(0));
    // These setters return the button, so they can be chained; setAlignment reports success
    // instead and has to stand alone.
    button.setDrawText(true).setEmbossDisabled(false).setBold(true).setFontSize(14);
    EXPECT_TRUE(button.drawsText());
    EXPECT_FALSE(button.embossesDisabled());
    EXPECT_TRUE(button.font().bold());
    EXPECT_EQ(button.font().pointSize(), 14);
}

TEST(BitmapButtonSetters, BitmapThatDoesNotLoadReleasesAll)
{
    BitmapButton button;
    ASSERT_TRUE(button.setBitmaps(190, 190, 192));
    EXPECT_TRUE(button.hasImage(BitmapButton::Over));
    EXPECT_FALSE(button.hasImage(BitmapButton::Disabled));
    // The first call succeeded, so this failure has to clear images that were already held. The
    // loop below proves that none of them survives.
    EXPECT_FALSE(button.setBitmaps(190, 0, 99999));
    for (auto i : {BitmapButton::Normal, BitmapButton::Pressed, BitmapButton::Over, BitmapButton::Disabled})
        EXPECT_FALSE(button.hasImage(i));
}

void sendMove(QWidget& w, QPoint at, Qt::MouseButtons buttons)
{
    // For a move the button argument is NoButton, and what is held goes into the buttons argument.
    // sendEvent delivers at once, so the caller can check the state on its next line.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w.mapToGlobal(QPointF(at)), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
}

TEST(BitmapButtonHover, TurnsOnByMovesWithoutAHeldButtonAndOffOnLeaveOrFocusLoss)
{
    BitmapButton button;
    button.resize(40, 20);
    sendMove(button, {5, 5}, Qt::LeftButton); // a drag from elsewhere
    EXPECT_FALSE(button.isHovered());
    sendMove(button, {5, 5}, Qt::NoButton);
    EXPECT_TRUE(button.isHovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.isHovered());
    // Hover is switched on again so that the check after FocusOut tests the focus loss and not the
    // leave event before it.
    sendMove(button, {5, 5}, Qt::NoButton);
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(&button, &focusOut);
    EXPECT_FALSE(button.isHovered());
}

// Grabbing a widget also renders its children, so a grab of the host shows what lies behind and
// beside the button. The point is in the widget's coordinates, which match image pixels at a
// device pixel ratio of 1.
QColor pixelOf(QWidget& w, QPoint at) { return w.grab().toImage().pixelColor(at); }

TEST(BitmapButtonPainting, ShowsTheImageOfTheStateAtTheTopLeft)
{
    QWidget host;
    host.resize(60, 40);
    // The filled white background is what shows through wherever the button draws nothing.
    host.setAutoFillBackground(true);
    host.setPalette(QPalette(Qt::white));
    BitmapButton button(&host);
    button.setGeometry(0, 0, 40, 30);
    // The pressed slot stays empty so that the last step of this test takes the fallback.
    button.setImages(filled(Qt::red), {}, filled(Qt::green));
    EXPECT_EQ(pixelOf(host, {10, 10}), QColor(Qt::red));
    // The point lies inside the 40 x 30 button but outside the 20 x 20 image.
    EXPECT_EQ(pixelOf(host, {30, 25}), QColor(Qt::white)) << "nothing is drawn beside the image";

    sendMove(button, {5, 5}, Qt::NoButton);
    EXPECT_EQ(pixelOf(host, {10, 10}), QColor(Qt::green));

    // Pressed without a pressed image: the normal one, one pixel right and down.
    button.setDown(true);
    EXPECT_EQ(pixelOf(host, {0, 0}), QColor(Qt::white));
    // An unshifted image ends at pixel 19, so red at 20 proves the shift. The button is still
    // hovered here, so red instead of green also shows that pressed wins over hover.
    EXPECT_EQ(pixelOf(host, {20, 20}), QColor(Qt::red));
}

TEST(BitmapButtonPainting, NumberedBitmapsShowInEveryStateAsTheDecodedImagesDo)
{
    // setBitmaps decodes the pressed and hover bitmaps only when first drawn: each state
    // must still look as it does with all images given at once.
    ASSERT_NE(loadBitmap(213).toImage(), loadBitmap(217).toImage()) << "the states must differ to tell";
    ASSERT_NE(loadBitmap(213).toImage(), loadBitmap(214).toImage());
    BitmapButton lazy;
    BitmapButton given;
    ASSERT_TRUE(lazy.setBitmaps(213, 214, 217));
    given.setImages(loadBitmap(213), loadBitmap(214), loadBitmap(217));
    for (BitmapButton* b : {&lazy, &given}) b->resize(b->sizeHint());
    ASSERT_EQ(lazy.size(), loadBitmap(213).size());
    // Both buttons go through identical events, so a difference can come only from the way the
    // images were supplied.
    const auto same = [&](const char* state) { EXPECT_EQ(lazy.grab().toImage(), given.grab().toImage()) << state; };
    same("normal");
    for (BitmapButton* b : {&lazy, &given}) sendMove(*b, {5, 5}, Qt::NoButton);
    same("over");
    // Hover stays on from the step before, so this also compares a button that is pressed and
    // hovered together.
    for (BitmapButton* b : {&lazy, &given}) b->setDown(true);
    same("pressed");
    QEvent leave(QEvent::Leave);
    for (BitmapButton* b : {&lazy, &given}) {
        b->setDown(false);
        QApplication::sendEvent(b, &leave);
    }
    // By now the other states have been drawn, and returning to normal must still give the same
    // picture.
    same("normal again");
}

int countColour(const QImage& image, QColor colour)
{
    int n = 0;
    // Only exact matches count, so pixels blended by antialiasing at the glyph edges are left out.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
}

TEST(BitmapButtonPainting, DisabledTextIsEmbossedUnlessSwitchedOff)
{
    // The main window's title line: disabled, no images, text in the normal colour.
    BitmapButton button;
    button.resize(200, 40);
    QFont f = button.font();
    // Large bold glyphs have interior pixels in the pure text colour, which the exact match of
    // countColour needs.
    f.setPixelSize(28);
    f.setBold(true);
    button.setFont(f);
    button.setText(QStringLiteral("WWW"));
    button.setDrawText(true);
    button.setTextColours(QColor(0, 0, 255), Qt::red, Qt::red);
    button.setEnabled(false);
    // Embossing is on without being asked for, and then no pixel keeps the normal text colour.
    EXPECT_EQ(countColour(button.grab().toImage(), QColor(0, 0, 255)), 0);
    button.setEmbossDisabled(false);
    EXPECT_GT(countColour(button.grab().toImage(), QColor(0, 0, 255)), 20);
}

TEST(ProgramIcon, LooksAsTheIconOfItsFilesDoesAtEverySize)
{
    // The icon reads its files only when a picture is first asked for; every picture must
    // be the one an icon made of the same files at once gives.
    QIcon files;
    for (int size : {16, 32, 48, 256})
        files.addFile(QStringLiteral(":/images/icon128-%1.png").arg(size), QSize(size, size));
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), files.availableSizes());
    // No file exists for 22, 64 and 300, so these sizes test the choice and scaling between files
    // and above the largest one.
    for (int size : {16, 22, 32, 48, 64, 256, 300}) {
        EXPECT_EQ(icon.actualSize(QSize(size, size)), files.actualSize(QSize(size, size))) << size;
        EXPECT_EQ(icon.pixmap(size, size).toImage(), files.pixmap(size, size).toImage()) << size;
        EXPECT_EQ(icon.pixmap(size, QIcon::Disabled).toImage(), files.pixmap(size, QIcon::Disabled).toImage()) << size;
    }
    // This takes the paint path instead of pixmap, into a rectangle that is not square.
    const auto painted = [](const QIcon& i) {
        QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
        // A new QImage is uninitialised, so without the fill leftover memory could make equal
        // icons compare unequal.
        image.fill(Qt::transparent);
        QPainter p(&image);
        i.paint(&p, image.rect());
        return image;
    };
    EXPECT_EQ(painted(icon), painted(files));
}

} // namespace
} // namespace mocheng::ui
