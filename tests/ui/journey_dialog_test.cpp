// 换乘方案 from the query page: the button and F10 open the journeys between the page's
// stations on its date; each journey opens to its legs and waits; a double click on a leg
// opens that train's detail, on any other line nothing.
#include "page_fixture.h"

#include "journey/journey_rows.h"
#include "ui/journey_dialog.h"

#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>

namespace mocheng::ui::testing {
namespace {

// What the page's dialog showed when it opened.
struct Shown {
    // Stays -1 until showJourneys runs, so -1 means that no dialog opened, while 0 would be a
    // dialog with an empty list.
    int count = -1;
    std::vector<QStringList> top;   // the journeys' lines
    std::vector<QStringList> first; // the first journey's legs and changes
};

// The override reads the dialog's tree and returns without running the dialog, so the test never
// enters a modal loop. The copies outlive the dialog.
class JourneyPage : public QueryPage {
public:
    using QueryPage::QueryPage;
    Shown shown;

protected:
    void showJourneys(JourneyDialog& dialog) override
    {
        QTreeWidget& tree = dialog.tree();
        shown.count = tree.topLevelItemCount();
        auto texts = [&](QTreeWidgetItem* item) {
            QStringList t;
            for (int c = 0; c < tree.columnCount(); ++c) t << item->text(c);
            return t;
        };
        // The lines are appended and never cleared, so a test that opens the dialog twice would
        // find both lists here, though count holds only the last.
        for (int i = 0; i < tree.topLevelItemCount(); ++i) shown.top.push_back(texts(tree.topLevelItem(i)));
        // topLevelItem(0) is null for an empty tree, and first then stays empty.
        if (QTreeWidgetItem* first = tree.topLevelItem(0))
            for (int i = 0; i < first->childCount(); ++i) shown.first.push_back(texts(first->child(i)));
    }
};

class JourneyTest : public PageTest {
protected:
    std::unique_ptr<QueryPage> makePage(QueryPageOptions options) override
    {
        return std::make_unique<JourneyPage>(app, nullptr, std::move(options));
    }
    // The cast holds because makePage above creates nothing but a JourneyPage.
    const Shown& shown() const { return static_cast<JourneyPage&>(*page).shown; }
};

// The parameter is true for the button and false for F10.
class JourneyOpening : public JourneyTest, public ::testing::WithParamInterface<bool> {};

TEST_P(JourneyOpening, ListsTheJourneysOfThePagesStationsAndDate)
{
    stations(QStringLiteral("天津"), QStringLiteral("杭州"));
    if (GetParam()) {
        click(page::kJourneys);
    } else {
        // pressKey sends the key to the focused widget and fails without one, so a control of the
        // page needs the focus first.
        focus(page::kDepartureBox);
        pressKey(Qt::Key_F10);
    }
    // As many as the planner finds, the first one first: G5 and G1371 changing once.
    journey::DayNetwork net(page->db(), session().date());
    // The expected number comes from running the planner on the same database, date and stations,
    // so it is not written down here.
    journey::PlanRequest r;
    r.from = journey::stationsNamed(page->db(), text::gb("天津"), false);
    r.to = journey::stationsNamed(page->db(), text::gb("杭州"), false);
    const auto planned = journey::planJourneys(net, r);
    ASSERT_FALSE(planned.empty());
    EXPECT_EQ(shown().count, static_cast<int>(planned.size()));
    ASSERT_FALSE(shown().top.empty());
    // From 07:51 to 07:09 the next day is 24 hours less 42 minutes, hence 23:18.
    EXPECT_EQ(shown().top[0].mid(0, 5), (QStringList{"07:51", "07:09 +1", "23:18", "1次", "G5 → G1371"}));
    // Its legs with the wait between them.
    ASSERT_EQ(shown().first.size(), 3u);
    EXPECT_EQ(shown().first[0][4], "G5");
    // Only the beginnings are compared, which leaves the station and the length of the wait to the
    // sample data.
    EXPECT_TRUE(shown().first[1][0].startsWith("换乘 ")) << shown().first[1][0].toStdString();
    EXPECT_TRUE(shown().first[1][2].startsWith("等候 ")) << shown().first[1][2].toStdString();
    EXPECT_EQ(shown().first[2][4], "G1371");
    EXPECT_TRUE(messages().empty());
}

INSTANTIATE_TEST_SUITE_P(ByButtonAndKey, JourneyOpening, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Button" : "F10"; });

TEST_F(JourneyTest, StationsThatCannotBeSearchedOpenNothingAndSayWhy)
{
    // Each case fails at one point: no arrival at all, an unknown departure, then an unknown
    // arrival behind a valid departure.
    const struct {
        QString from, to;
        const char* message;
    } cases[] = {
        {QStringLiteral("天津"), QString(), "发站或到站信息为空，请输入要查询的发站或到站"},
        {QStringLiteral("火星"), QStringLiteral("杭州"), "无此发站！"},
        {QStringLiteral("天津"), QStringLiteral("火星"), "无此到站！"},
    };
    for (const auto& c : cases) {
        // The prompter collects messages over the whole test, so without this the second case
        // would also see the first one's.
        prompter.messages.clear();
        stations(c.from, c.to);
        page->runCommand(page::kJourneys);
        EXPECT_EQ(shown().count, -1) << c.message;
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    }
}

class DetailRecordingDialog : public JourneyDialog {
public:
    using JourneyDialog::JourneyDialog;
    std::vector<std::string> opened; // detail titles' train numbers

protected:
    // Records the number instead of calling the base class, so a double click opens no detail
    // window that would have to be closed.
    void showTrainDetail(const query::TrainDetail& detail, std::string_view) override
    {
        opened.push_back(utf8(detail.detailTrainNumber));
    }
};

TEST_F(JourneyTest, ADoubleClickOnALegOpensItsTrainAndOnOtherLinesNothing)
{
    const auto from = journey::stationsNamed(page->db(), text::gb("天津"), false);
    const auto to = journey::stationsNamed(page->db(), text::gb("杭州"), false);
    DetailRecordingDialog dialog(page->db(), session().date(), from, to, QStringLiteral("天津 → 杭州"));
    QTreeWidget& tree = dialog.tree();
    ASSERT_GT(tree.topLevelItemCount(), 0);
    QTreeWidgetItem* journey = tree.topLevelItem(0);
    ASSERT_EQ(journey->childCount(), 3);
    // The second leg comes before the first, so the order of the recorded trains shows that each
    // line opens its own train and not simply the next one.
    for (QTreeWidgetItem* item : {journey, journey->child(1), journey->child(2), journey->child(0)})
        emit tree.itemDoubleClicked(item, 0);
    // Four double clicks give two records: the journey's line and the change between the legs
    // added none.
    ASSERT_EQ(dialog.opened.size(), 2u);
    EXPECT_NE(dialog.opened[0].find("G1371"), std::string::npos) << dialog.opened[0];
    EXPECT_NE(dialog.opened[1].find("G5"), std::string::npos) << dialog.opened[1];
}

TEST_F(JourneyTest, TheDialogsOptionsSearchAgain)
{
    const auto from = journey::stationsNamed(page->db(), text::gb("天津"), false);
    const auto to = journey::stationsNamed(page->db(), text::gb("杭州"), false);
    DetailRecordingDialog dialog(page->db(), session().date(), from, to, QStringLiteral("天津 → 杭州"));
    // The constructor has already searched, so this is the count under the dialog's initial
    // options.
    const std::size_t all = dialog.journeys().size();
    // With a single journey the list could not become shorter and still be non-empty, as the
    // checks below demand.
    ASSERT_GT(all, 1u);
    dialog.findChild<QSpinBox*>(JourneyDialog::kMaxTransfers)->setValue(1);
    dialog.findChild<QTimeEdit*>(JourneyDialog::kAfter)->setTime(QTime(12, 0));
    dialog.search();
    ASSERT_FALSE(dialog.journeys().empty());
    EXPECT_LT(dialog.journeys().size(), all);
    EXPECT_EQ(dialog.tree().topLevelItemCount(), static_cast<int>(dialog.journeys().size()));
    for (const journey::Journey& j : dialog.journeys()) {
        EXPECT_LE(j.changes(), 1);
        // depart counts minutes from midnight, so noon is 12 × 60 = 720.
        EXPECT_GE(j.depart, 12 * 60);
    }
}

} // namespace
} // namespace mocheng::ui::testing
