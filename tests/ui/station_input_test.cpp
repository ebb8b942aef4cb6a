// The station boxes of the query page as a user types into them: pinyin initials offer
// stations in a drop-down that leaves the keys to the box, Chinese typed through an input
// method, emptied boxes, and Enter moving on from the departure to the arrival box and
// from there to the query.

#include "page_fixture.h"

namespace mocheng::ui::testing {
namespace {

// Drives the query page's station boxes with key presses and committed text, then compares the box
// text, the offered list, the drop-down and the session's inputs. Focus has to be set before
// typing, because typeKeys and pressKey name no target box. The Enter tests follow the focus from
// box to box and use the number of listed trains to tell whether a query ran.
TEST_F(PageTest, TypedInitialsOfferStationsAndTypingGoesOn)
{
    focus(page::kDepartureBox);
    typeKeys(QStringLiteral("bj"));
    StationCombo& from = box(page::kDepartureBox);
    // The comparison covers the order too, which follows the initials: bj, bjb, bjcy, bjn, bjn,
    // bjx. 宝鸡南 belongs here because its initials also start with bj.
    EXPECT_EQ(from.entries(), (QStringList{"北京", "北京北", "北京朝阳", "宝鸡南", "北京南", "北京西"}));
    EXPECT_TRUE(from.dropDownVisible());
    EXPECT_EQ(from.currentText(), QStringLiteral("bj"));
    EXPECT_EQ(utf8(session().input(query::Input::Departure)), "bj");

    // The open drop-down does not take the keys: the next letter narrows the offer.
    typeKeys(QStringLiteral("x"));
    EXPECT_EQ(from.currentText(), QStringLiteral("bjx"));
    EXPECT_EQ(from.entries(), QStringList{"北京西"});
}

TEST_F(PageTest, TheTypedTextComesBackTrimmedWithTheOffer)
{
    focus(page::kStationBox);
    typeKeys(QStringLiteral(" jn"));
    StationCombo& b = box(page::kStationBox);
    EXPECT_EQ(b.entries(), (QStringList{"济南", "济南西"}));
    EXPECT_EQ(b.currentText(), QStringLiteral("jn"));
    // The leading blank is gone from the text, so position 2 is the end of "jn". With nothing
    // selected, the next key appends instead of replacing what was typed.
    EXPECT_EQ(b.lineEdit()->cursorPosition(), 2);
    EXPECT_FALSE(b.lineEdit()->hasSelectedText());
}

TEST_F(PageTest, ChineseTextIsKeptWithoutTouchingTheOffer)
{
    focus(page::kArrivalBox);
    typeKeys(QStringLiteral("sh"));
    StationCombo& to = box(page::kArrivalBox);
    const QStringList offered = to.entries();
    // An empty offer would make the later comparison pass without proving anything.
    ASSERT_FALSE(offered.isEmpty());

    // Removes the letters without a key press, so the offer made for "sh" should still be there
    // when the Chinese text arrives.
    to.lineEdit()->clear();
    commitText(*to.lineEdit(), QStringLiteral("上海"));
    EXPECT_EQ(to.currentText(), QStringLiteral("上海"));
    EXPECT_EQ(to.entries(), offered);
    EXPECT_EQ(utf8(session().input(query::Input::Arrival)), "上海");
}

struct EmptiedBox {
    const char* name;
    int id;
    // True means the emptied list stays dropped down; in the cases below that holds for the
    // arrival box alone.
    bool dropDownStaysOpen;
};

// WithParamInterface adds only the parameter, since PageTest already brings the GoogleTest base
// class.
class EmptyingABox : public PageTest, public ::testing::WithParamInterface<EmptiedBox> {};

TEST_P(EmptyingABox, ClearsTheListAndClosesTheDropDownExceptOnArrival)
{
    focus(GetParam().id);
    typeKeys(QStringLiteral("b"));
    StationCombo& b = box(GetParam().id);
    // Without this check, a drop-down that never opened would satisfy the cases that expect it
    // closed.
    ASSERT_TRUE(b.dropDownVisible());
    pressKey(Qt::Key_Backspace);
    EXPECT_TRUE(b.entries().isEmpty());
    EXPECT_EQ(b.dropDownVisible(), GetParam().dropDownStaysOpen);
}

INSTANTIATE_TEST_SUITE_P(Boxes, EmptyingABox,
                         ::testing::Values(EmptiedBox{"Departure", page::kDepartureBox, false},
                                           EmptiedBox{"Arrival", page::kArrivalBox, true},
                                           EmptiedBox{"StationTimetable", page::kStationBox, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageTest, EnterTakesTheFirstOfferMovesOnAndThenRunsTheQuery)
{
    focus(page::kDepartureBox);
    typeKeys(QStringLiteral("bj"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(box(page::kDepartureBox).currentText(), QStringLiteral("北京"));
    EXPECT_FALSE(box(page::kDepartureBox).dropDownVisible());
    EXPECT_TRUE(box(page::kArrivalBox).hasFocus());
    // The first Enter only fills the box and moves on; no query has run yet.
    EXPECT_EQ(listed(), 0);

    typeKeys(QStringLiteral("sh"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(box(page::kArrivalBox).currentText(), QStringLiteral("上海"));
    EXPECT_FALSE(box(page::kArrivalBox).dropDownVisible());
    EXPECT_EQ(session().mode(), query::QueryMode::StationToStation);
    // The count, its label and the list's model must agree on the 11 trains.
    EXPECT_EQ(listed(), 11);
    EXPECT_EQ(countLabel(), QStringLiteral("11"));
    EXPECT_EQ(page->resultList().model()->rowCount(), 11);
    EXPECT_TRUE(messages().empty());
}

TEST_F(PageTest, EnterOnAHighlightedOfferKeepsIt)
{
    focus(page::kDepartureBox);
    typeKeys(QStringLiteral("bj"));
    pressKey(Qt::Key_Down);
    // The first Down lands on 北京 and the second on 北京北, which Enter must then keep instead of
    // taking the first offer.
    pressKey(Qt::Key_Down);
    EXPECT_EQ(box(page::kDepartureBox).currentText(), QStringLiteral("北京北"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(box(page::kDepartureBox).currentText(), QStringLiteral("北京北"));
    EXPECT_TRUE(box(page::kArrivalBox).hasFocus());
}

TEST_F(PageTest, EnterElsewhereIsSwallowed)
{
    // Both boxes are filled with the pair that lists 11 trains above, so a zero below means Enter
    // really ran nothing.
    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    for (int id : {page::kStationQuery, page::kOriginOnly, page::kTravelDate, page::kResultList}) {
        focus(id);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(listed(), 0) << id;
    }
    EXPECT_TRUE(page->isVisible());
}

} // namespace
} // namespace mocheng::ui::testing
