// The query page as a user meets it: its controls at start, the query buttons and keys,
// the filters, clicks on the list, the dialogs it opens, the date picker, export and
// printing, all over the sample network.

#include "page_fixture.h"

#include "ui/train_detail_dialog.h"
#include "ui/transfer_station_dialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPushButton>

#include <filesystem>
#include <functional>

namespace mocheng::ui::testing {
namespace {

using Strings = std::vector<std::string>;

const std::string kStationsEmpty = "发站或到站信息为空，请输入要查询的发站或到站";

TEST_F(PageTest, StartsWithItsControlsInTheirFirstStates)
{
    EXPECT_TRUE(control<QCheckBox>(page::kRemoveDuplicates)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(page::kUp)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(page::kDown)->isChecked());
    EXPECT_FALSE(control<QCheckBox>(page::kRunningOnly)->isChecked());
    EXPECT_FALSE(control<QCheckBox>(page::kOriginOnly)->isChecked());
    for (int hidden : {page::kTrainWithStations, page::kTemporary, page::kRegular, page::kAutomaticCheck,
                       page::kTimetableExport, page::kStationTimes, page::kSponsor, page::kForum, page::kNewRelease})
        EXPECT_FALSE(control(hidden)->isVisible()) << hidden;
    EXPECT_FALSE(control(page::kTimetableExport)->isEnabled());
    // isVisible() is false for every control of a window that is not shown, so this visible one
    // proves that the hidden ones above are hidden by themselves.
    EXPECT_TRUE(control(page::kRegularInWebArea)->isVisible());
    EXPECT_EQ(control<QDateEdit>(page::kTravelDate)->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(control<QDateEdit>(page::kTravelDate)->date(), kTravelDate);
    EXPECT_TRUE(countLabel().isEmpty());

    const ResultListView& list = page->resultList();
    EXPECT_EQ(list.rowHeight(), 23);
    EXPECT_EQ(list.columnWidth(0), 46);
    EXPECT_EQ(list.columnWidth(13), 110);
    // Columns 16 and 17 are hidden in the view only.
    EXPECT_TRUE(list.isColumnHidden(16));
    EXPECT_TRUE(list.isColumnHidden(17));
    EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("车  次"));
}

TEST_F(PageTest, EmptyStationsAreRefusedWithTheMessageAndTheListStays)
{
    // A first query fills the list, so that there are rows for the refused one to leave alone.
    // Boxes that hold text which cannot be searched empty the list instead, as the next test
    // shows.
    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    click(page::kStationQuery);
    ASSERT_EQ(listed(), 11);
    stations({}, {});
    click(page::kStationQuery);
    // Both boxes are empty, yet there is one message, not one for each.
    EXPECT_EQ(messages(), Strings{kStationsEmpty});
    EXPECT_EQ(listed(), 11);
}

// 查询 after a query that listed trains: initials are taken as Enter takes them, and a
// query that cannot run never leaves the previous stations' trains under the new names.
// The count always says what the list shows.
TEST_F(PageTest, StationQueryOnInitialsAndQueriesThatCannotRun)
{
    // The first two rows resolve initials, in small or capital letters. The other three list
    // nothing, and of these only the full name of an unknown arrival brings a message; unmatched
    // letters and a single character pass in silence.
    const struct {
        const char* name;
        QString from, to;
        Strings messages;
        int listed;
        QString fromShown, toShown; // the boxes afterwards
    } cases[] = {
        {"initials",
         QStringLiteral("bjx"),
         QStringLiteral("GZN"),
         {},
         4,
         QStringLiteral("北京西"),
         QStringLiteral("广州南")},
        {"initials and a name",
         QStringLiteral("北京"),
         QStringLiteral("shhq"),
         {},
         9,
         QStringLiteral("北京"),
         QStringLiteral("上海虹桥")},
        {"no station for the letters",
         QStringLiteral("xq"),
         QStringLiteral("上海"),
         {},
         0,
         QStringLiteral("xq"),
         QStringLiteral("上海")},
        {"one character",
         QStringLiteral("北"),
         QStringLiteral("上海"),
         {},
         0,
         QStringLiteral("北"),
         QStringLiteral("上海")},
        {"no such arrival",
         QStringLiteral("北京"),
         QStringLiteral("上海西站"),
         {"无此到站！"},
         0,
         QStringLiteral("北京"),
         QStringLiteral("上海西站")},
    };
    for (const auto& c : cases) {
        // Focus and typed keys need an active window, so every round makes the page active again.
        QApplication::setActiveWindow(page.get());
        // Every round starts from 11 listed trains. Without them a count of 0 at the end could not
        // show that the old rows were removed.
        stations(QStringLiteral("北京"), QStringLiteral("上海"));
        click(page::kStationQuery);
        ASSERT_EQ(listed(), 11) << c.name;
        prompter.messages.clear();

        // Typed key by key, so that the drop-downs offer their stations as they would.
        for (auto [id, text] : {std::pair{page::kDepartureBox, c.from}, std::pair{page::kArrivalBox, c.to}}) {
            box(id).lineEdit()->clear();
            focus(id);
            // Initials are ASCII and can be typed as keys; a Chinese name has no keys of its own
            // and is committed as a whole. front() needs at least one character, so no case may
            // have an empty from or to.
            if (text.front().unicode() < 0x80)
                typeKeys(text);
            else
                commitText(*box(id).lineEdit(), text);
            box(id).closeDropDown(); // as a click into the next box closes it
        }
        click(page::kStationQuery);
        EXPECT_EQ(messages(), c.messages) << c.name;
        EXPECT_EQ(listed(), c.listed) << c.name;
        // The count label and the view's model are checked apart from listed(), so that none of
        // the three can lag behind the others.
        EXPECT_EQ(countLabel(), QString::number(c.listed)) << c.name;
        EXPECT_EQ(page->resultList().model()->rowCount(), c.listed) << c.name;
        EXPECT_EQ(box(page::kDepartureBox).currentText(), c.fromShown) << c.name;
        EXPECT_EQ(box(page::kArrivalBox).currentText(), c.toShown) << c.name;
    }
}

TEST_F(PageTest, StationTimetableAndADateChangeTakeInitialsToo)
{
    // setText sends no keys, so no drop-down has offered a station and the query itself must turn
    // the letters into a name.
    box(page::kStationBox).lineEdit()->setText(QStringLiteral("hzd"));
    click(page::kStationTimetable);
    EXPECT_EQ(box(page::kStationBox).currentText(), QStringLiteral("杭州东"));
    EXPECT_EQ(session().mode(), query::QueryMode::TimetableArrivals);
    EXPECT_GT(listed(), 0);
    EXPECT_EQ(countLabel(), QString::number(listed()));

    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    click(page::kStationQuery);
    // No button is pressed after this. The date change alone has to resolve the initials and
    // search, and it finds the same four trains as the case "initials" above.
    stations(QStringLiteral("bjx"), QStringLiteral("gzn"));
    control<QDateEdit>(page::kTravelDate)->setDate(kTravelDate.addDays(1));
    EXPECT_EQ(box(page::kDepartureBox).currentText(), QStringLiteral("北京西"));
    EXPECT_EQ(column(5), (Strings{"广州南", "广州南", "广州南", "广州南"}));
    EXPECT_TRUE(messages().empty());
}

TEST_F(PageTest, AFilterRefreshesTheRowsWithoutSearchingAgain)
{
    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    click(page::kStationQuery);
    // Edited but not searched: the refresh works on the rows already found.
    stations(QStringLiteral("天津"), QString());
    // A new search would be refused for the empty arrival and would leave 11 rows, so 8 rows can
    // only come from filtering those already found.
    click(page::kHighSpeed);
    EXPECT_EQ(column(0), (Strings{"G1", "G3", "G5", "G7", "G9", "G11", "G101", "G105"}));
    EXPECT_EQ(countLabel(), QStringLiteral("8"));
    // Switching the filter off brings back the three trains it had hidden, so filtering must not
    // discard what the search found.
    click(page::kHighSpeed);
    EXPECT_EQ(listed(), 11);
}

// Each visible checkbox sets its own filter, and only that one.
TEST_F(PageTest, EachFilterCheckboxSetsItsOwnFilter)
{
    using query::Filter;
    // Pairs each checkbox with the filter it should set. A checkbox that is not listed here is not
    // tested, neither for its own effect nor for side effects on the others.
    const struct {
        int id;
        Filter filter;
    } boxes[] = {{page::kOriginOnly, Filter::OriginOnly},
                 {page::kTerminalOnly, Filter::TerminalOnly},
                 {page::kOrdinary, Filter::Ordinary},
                 {page::kRunningOnly, Filter::RunningOnly},
                 {page::kExactNames, Filter::ExactNames},
                 {page::kUp, Filter::Up},
                 {page::kDown, Filter::Down},
                 {page::kRemoveDuplicates, Filter::RemoveDuplicates},
                 {page::kMultipleUnit, Filter::MultipleUnit},
                 {page::kHighSpeed, Filter::HighSpeed}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.id);
        // A copy, so that the click below cannot change the values it is compared with.
        const query::FilterSettings before = session().filterSettings();
        click(b.id);
        for (const auto& other : boxes) {
            const bool flipped = other.filter == b.filter;
            // != acts as an exclusive or: the clicked filter must be the opposite of its old
            // value, the others equal to theirs. For a filter that was on, true != true expects
            // off when it is the clicked one, and true != false expects on when it is not.
            EXPECT_EQ(session().filter(other.filter), before[other.filter] != flipped) << other.id;
        }
        // The comparison above would also pass if box and filter were each other's opposite; this
        // line rules that out.
        EXPECT_EQ(session().filter(b.filter), control<QCheckBox>(b.id)->isChecked());
        // The second click undoes the first, so that every round starts from the page's initial
        // filters.
        click(b.id);
    }
}

TEST_F(PageTest, F5SwapsTheStationsFromTheList)
{
    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    click(page::kStationQuery);
    focus(page::kResultList);
    // The key swaps the boxes and also searches: the rows below are those of the opposite
    // direction, and no button was clicked.
    pressKey(Qt::Key_F5);
    EXPECT_EQ(box(page::kDepartureBox).currentText(), QStringLiteral("上海"));
    EXPECT_EQ(box(page::kArrivalBox).currentText(), QStringLiteral("北京"));
    EXPECT_EQ(column(0).front(), "T110");
    EXPECT_EQ(column(3).front(), "上海");
    EXPECT_EQ(listed(), 11);
}

// One key pressed while a given control has the focus. from and focusAfter are control ids, and
// listedAfter is 0 for keys that only move the focus.
struct FunctionKey {
    const char* name;
    int from;
    Qt::Key key;
    int focusAfter; // 0: unchanged
    int listedAfter;
};

// PageTest already brings the gtest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add that base a second time.
class FunctionKeys : public PageTest, public ::testing::WithParamInterface<FunctionKey> {};

TEST_P(FunctionKeys, WorkFromAnyControl)
{
    // The boxes are filled but nothing is searched, so the list is still empty and any row counted
    // below was brought by the key.
    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    trainNumberEdit().setText(QStringLiteral("t109"));
    focus(GetParam().from);
    pressKey(GetParam().key);
    if (GetParam().focusAfter) {
        QWidget* expected = control(GetParam().focusAfter);
        // In a combo box the focus may sit in the line edit inside it, so a focused child of the
        // expected control counts too.
        EXPECT_TRUE(expected == QApplication::focusWidget() || expected->isAncestorOf(QApplication::focusWidget()));
    }
    EXPECT_EQ(listed(), GetParam().listedAfter);
}

// F2, F3 and F6 only move the focus and leave the list empty. For the others the focus is not
// compared: F4 lists the 11 trains of the station query, and F7 the one train typed as t109.
INSTANTIATE_TEST_SUITE_P(
    Keys, FunctionKeys,
    ::testing::Values(FunctionKey{"F2FromTheList", page::kResultList, Qt::Key_F2, page::kDepartureBox, 0},
                      FunctionKey{"F3FromTheDate", page::kTravelDate, Qt::Key_F3, page::kArrivalBox, 0},
                      FunctionKey{"F6FromACheckbox", page::kUp, Qt::Key_F6, page::kTrainNumberEdit, 0},
                      FunctionKey{"F4FromTheTrainNumber", page::kTrainNumberEdit, Qt::Key_F4, 0, 11},
                      FunctionKey{"F7FromTheList", page::kResultList, Qt::Key_F7, 0, 1},
                      FunctionKey{"F8FromTheStationBox", page::kStationBox, Qt::Key_F8, 0, 1},
                      FunctionKey{"F9FromTheDepartureBox", page::kDepartureBox, Qt::Key_F9, 0, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageTest, FocusInTheTrainNumberBoxSelectsItsText)
{
    trainNumberEdit().setText(QStringLiteral("K8211"));
    // The focus is put elsewhere first, so that it is the click that brings it into the box.
    focus(page::kResultList);
    // A plain click sets the cursor and drops a selection, here near the left edge. The text must
    // be selected in spite of that, and events still waiting are handled before the check.
    QTest::mouseClick(&trainNumberEdit(), Qt::LeftButton, {}, QPoint(4, trainNumberEdit().height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(trainNumberEdit().selectedText(), QStringLiteral("K8211"));
}

TEST_F(PageTest, AClickCopiesTheTrainNumberOnlyAfterAStationQuery)
{
    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    click(page::kStationQuery);
    ResultListView& list = page->resultList();
    // Item positions are relative to the viewport, so the click is sent there and not to the list
    // widget itself.
    auto clickItem = [&list](int item) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(item, 0)).center());
    };
    clickItem(2);
    EXPECT_EQ(trainNumberEdit().text(), QStringLiteral("G1"));

    // The small t is what makes the last check work: had the click copied the number from the
    // list, the box would read T109.
    trainNumberEdit().setText(QStringLiteral("t109"));
    click(page::kTrainNumberQuery);
    ASSERT_EQ(session().mode(), query::QueryMode::TrainNumber);
    ASSERT_EQ(column(0), Strings{"T109"});
    clickItem(0);
    EXPECT_EQ(trainNumberEdit().text(), QStringLiteral("t109"));
}

TEST_F(PageTest, ADoubleClickShowsTheStopsOfThatTrain)
{
    stations(QStringLiteral("济南"), QStringLiteral("南京"));
    click(page::kStationQuery);
    ASSERT_GT(listed(), 0);
    ASSERT_EQ(column(0).front(), "T109");

    QString title;
    Strings stops;
    std::vector<QColor> colours;
    // Set up before the double click, because a modal dialog holds up that call until it is
    // closed. What the checks need is copied out here, while the dialog still exists.
    whenModalShows([&](QWidget* window) {
        auto* dialog = qobject_cast<TrainDetailDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        // The speed in the title follows from its other two parts: 1463 km in 16:07, about 16.12
        // hours, is 90.8 km/h and is shown as 91.
        title = dialog->windowTitle();
        const query::ResultTable& t = dialog->table();
        for (int i = 0; i < t.rowCount(); ++i) {
            stops.push_back(utf8(t.text(i, 2)));
            colours.push_back(toQColor(t.textColour(i, 0)));
        }
        dialog->accept();
    });
    ResultListView& list = page->resultList();
    // The double click lands on column 3, not on the train number, so it is the row that decides
    // which train is shown.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(0, 3)).center());

    // The title joins its parts without blanks; the number keeps the list's leading one.
    EXPECT_EQ(title, QStringLiteral("车次: T109历时16:07时速91km/h全程1463km"));
    EXPECT_EQ(stops, (Strings{"北京", "天津", "济南", "徐州", "南京", "常州", "无锡", "苏州", "上海"}));
    // Checked with ASSERT because the lines below index into the vector. They look at both sides
    // of each border: 天津 before 济南, and 常州 after 南京.
    ASSERT_EQ(colours.size(), 9u);
    EXPECT_EQ(colours[1], QColor(Qt::black));
    EXPECT_EQ(colours[2], QColor(Qt::blue)); // 济南 .. 南京 is the traveller's own part
    EXPECT_EQ(colours[4], QColor(Qt::blue));
    EXPECT_EQ(colours[5], QColor(Qt::black));
}

TEST_F(PageTest, TheTransferDialogHandsBackThePickedStation)
{
    stations(QStringLiteral("北京"), QStringLiteral("青岛"));
    QString offered;
    whenModalShows([&](QWidget* window) {
        auto* dialog = qobject_cast<TransferStationDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        ResultListView& list = dialog->list();
        offered = QString::fromStdString(utf8(dialog->list().table().text(0, 0)));
        // The first click picks the row, the second presses the dialog's button named "1", which
        // hands the picked station to the page.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(0, 0)).center());
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("1")), Qt::LeftButton);
    });
    click(page::kTransferQuery);

    // The list shows the name behind two blanks; the session must get it without them.
    EXPECT_EQ(offered, QStringLiteral("  济南"));
    EXPECT_EQ(utf8(session().transferOffer().transferStation), "济南");
    EXPECT_EQ(session().mode(), query::QueryMode::TransferSecondLeg);
    // Both legs are in one list: T109 calls at 北京 and 济南, and D6001 goes on to 青岛.
    EXPECT_EQ(column(0), (Strings{"T109", "D6001", "G1", "G101", "K8211", "G5", "G105", "G11", "G7", "1461", "D311"}));
    EXPECT_EQ(toQColor(session().table().textColour(1, 0)), QColor(Qt::blue)); // the second leg
    // The transfer station is kept in the session and must not replace the departure the user
    // entered.
    EXPECT_EQ(box(page::kDepartureBox).currentText(), QStringLiteral("北京"));
}

TEST_F(PageTest, ACancelledTransferListsNothing)
{
    stations(QStringLiteral("北京"), QStringLiteral("青岛"));
    whenModalShows([](QWidget* window) { qobject_cast<QDialog*>(window)->reject(); });
    click(page::kTransferQuery);
    EXPECT_TRUE(session().transferOffer().transferStation.empty());
    EXPECT_EQ(listed(), 0);
    // Cancelling is a choice and not an error, so nothing is reported.
    EXPECT_TRUE(messages().empty());
}

TEST_F(PageTest, ADateChangeRunsTheLastQueryAgainAsItsButtonWould)
{
    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    click(page::kStationQuery);
    ASSERT_EQ(listed(), 11);
    // The button reads the boxes; so does the re-run.
    box(page::kDepartureBox).lineEdit()->setText(QStringLiteral("天津"));
    control<QDateEdit>(page::kTravelDate)->setDate(kTravelDate.addDays(1));
    // One day after kTravelDate, which is therefore 20 December 2026, a Sunday. The weekdays in
    // the next test count from there.
    EXPECT_EQ(session().date(), std::chrono::year{2026} / 12 / 21);
    // 上海 is reached by 6 trains from 天津 and by 11 from 北京, so the count shows which departure the
    // second run used.
    EXPECT_EQ(listed(), 6);
    EXPECT_EQ(column(3).front(), "天津");
}

// The rows of 车次 查询 are coloured and filtered as those of every other search, also
// when a new date runs it again. C2005 runs on Fridays, Saturdays and Sundays.
TEST_F(PageTest, TrainNumberRowsAreColouredAndFilteredAtEveryDate)
{
    trainNumberEdit().setText(QStringLiteral("c2005"));
    click(page::kTrainNumberQuery);
    ASSERT_EQ(listed(), 1);
    const QAbstractItemModel& model = *page->resultList().model();
    // Asks for the index anew at each call, since one kept from before a query need not be valid
    // for the new rows. Column 15 holds the days on which the train runs.
    auto colours = [&] {
        const QModelIndex cell = model.index(0, 15);
        return std::pair{cell.data(Qt::ForegroundRole).value<QColor>(), cell.data(Qt::BackgroundRole).value<QColor>()};
    };
    // On the Sunday the train runs and its background is white. On the Monday below the text stays
    // red and only the background turns grey.
    EXPECT_EQ(colours(), std::pair(QColor(Qt::red), QColor(Qt::white)));
    EXPECT_EQ(column(15), Strings{"周五六日开行"});

    control<QDateEdit>(page::kTravelDate)->setDate(kTravelDate.addDays(1)); // a Monday
    ASSERT_EQ(listed(), 1);
    EXPECT_EQ(colours(), std::pair(QColor(Qt::red), QColor(211, 211, 211)));
    // The train does not run on the Monday, so this filter hides it. The filter stays on when the
    // date changes again, and on the Friday the row comes back without another click.
    click(page::kRunningOnly);
    EXPECT_EQ(listed(), 0);
    EXPECT_EQ(countLabel(), QStringLiteral("0"));
    control<QDateEdit>(page::kTravelDate)->setDate(kTravelDate.addDays(5)); // a Friday
    EXPECT_EQ(listed(), 1);
    EXPECT_EQ(countLabel(), QStringLiteral("1"));
}

TEST_F(PageTest, ADateChangeAfterATransferKeepsItsRows)
{
    stations(QStringLiteral("北京"), QStringLiteral("青岛"));
    // Here the station is typed into the dialog's box instead of picked from its list; both ways
    // end in the same 11 rows.
    whenModalShows([](QWidget* window) {
        auto* dialog = qobject_cast<TransferStationDialog*>(window);
        dialog->stationBox().lineEdit()->setText(QStringLiteral("济南"));
        dialog->accept();
    });
    click(page::kTransferQuery);
    ASSERT_EQ(listed(), 11);
    const Strings before = column(0);
    // After other queries a new date searches again. After a transfer it must not, and no handler
    // is waiting here for a second dialog.
    control<QDateEdit>(page::kTravelDate)->setDate(kTravelDate.addDays(1));
    EXPECT_EQ(column(0), before);
}

TEST_F(PageTest, EnterInTheTrainNumberBoxFollowsTheLastQuery)
{
    // A reverse query without result leaves mode 3: Enter there lists all fares.
    stations(QStringLiteral("青岛"), QStringLiteral("上海"));
    click(page::kReverseQuery);
    ASSERT_EQ(session().mode(), query::QueryMode::AllFares);
    ASSERT_EQ(listed(), 0);
    // With no departure given, the fares are counted from the train's origin, as the expected
    // message says.
    stations(QString(), QString());
    focus(page::kTrainNumberEdit);
    trainNumberEdit().setText(QStringLiteral("d6001"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(messages(), Strings{"输入发站,可显示该发站此车次至各站票价信息,如为空,默认为始发站."});
    // One row for each station that can be reached from the origin, which is not listed itself.
    EXPECT_EQ(column(5), (Strings{"淄博", "潍坊", "青岛"}));
    // The whole number is selected afterwards, so that the next one typed replaces it.
    EXPECT_EQ(trainNumberEdit().selectedText(), trainNumberEdit().text());

    // After a train number query Enter runs that query again.
    click(page::kTrainNumberQuery);
    ASSERT_EQ(session().mode(), query::QueryMode::TrainNumber);
    focus(page::kTrainNumberEdit);
    trainNumberEdit().setText(QStringLiteral("t109"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(column(0), Strings{"T109"});
}

TEST_F(PageTest, ExportAsksWhereStartingInTheDocumentsFolderThenInTheLastOneUsed)
{
    click(page::kExport);
    EXPECT_TRUE(proposedExports.empty()) << "an empty list exports nothing, without asking";
    EXPECT_TRUE(messages().empty());

    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    click(page::kStationQuery);
    // Leaves 8 of the 11 trains, so that the line count below tells an export of the listed rows
    // from one of all rows found.
    click(page::kHighSpeed);
    const QString other = dir.filePath(QStringLiteral("行程"));
    ASSERT_TRUE(QDir().mkpath(other));
    exportAnswer = QDir(other).filePath(QStringLiteral("我的车次.csv"));
    click(page::kExport);
    ASSERT_EQ(proposedExports.size(), 1u);
    EXPECT_EQ(proposedExports[0], QDir(documentsDir()).filePath(QStringLiteral("北京-上海.csv")));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(QString::fromStdString(messages()[0]), QStringLiteral("导出成功，文件名为") + exportAnswer);
    QFile file(exportAnswer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_EQ(lines.size(), 1 + 8 + 1); // the header, the listed rows, the end of the last line
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("北京-上海.csv")))) << "nothing in the working directory";

    // clear() makes the answer null, which accepts the proposed path. An empty string that is not
    // null means cancelled, as a later test uses it.
    exportAnswer.clear();
    click(page::kExport);
    ASSERT_EQ(proposedExports.size(), 2u);
    // The folder is the one chosen last; the name is again made from the stations and not taken
    // from the file name chosen before.
    EXPECT_EQ(proposedExports[1], QDir(other).filePath(QStringLiteral("北京-上海.csv")));
    EXPECT_TRUE(QFile::exists(proposedExports[1]));
}

TEST_F(PageTest, TheExportFolderIsRememberedAcrossStartsWhileItExists)
{
    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    click(page::kStationQuery);
    const QString other = dir.filePath(QStringLiteral("行程"));
    ASSERT_TRUE(QDir().mkpath(other));
    exportAnswer = QDir(other).filePath(QStringLiteral("a.csv"));
    click(page::kExport);
    ASSERT_EQ(messages().size(), 1u);

    // The old page is destroyed before SetUp builds the new one. The answer and the proposals are
    // cleared, so that the export takes the proposed path and entry 0 belongs to this start.
    // Without a proposal the result is an empty string, which fails the comparison instead of
    // reading past the end.
    const auto proposedAfterRestart = [this] {
        page.reset(); // the program ends and starts again with the same settings
        SetUp();
        stations(QStringLiteral("北京"), QStringLiteral("上海"));
        click(page::kStationQuery);
        exportAnswer.clear();
        proposedExports.clear();
        click(page::kExport);
        return proposedExports.empty() ? QString() : QFileInfo(proposedExports[0]).absolutePath();
    };
    EXPECT_EQ(proposedAfterRestart(), other);
    // Has to come after the first restart, which still needs the folder and has just written a
    // file into it; hence the recursive removal.
    ASSERT_TRUE(QDir(other).removeRecursively());
    EXPECT_EQ(proposedAfterRestart(), documentsDir()) << "a folder that is gone is not offered";
}

// A file that cannot be written is told with its reason, and nothing is left behind.
TEST_F(PageTest, AFailedExportShowsWhy)
{
    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    click(page::kStationQuery);
    const QString taken = dir.filePath(QStringLiteral("行程.csv"));
    // The folder is given content, so that it cannot be replaced by a file of the same name as an
    // empty one might be.
    ASSERT_TRUE(QDir().mkpath(taken + QStringLiteral("/inside"))); // a folder where the file should go
    exportAnswer = taken;
    click(page::kExport);
    ASSERT_EQ(messages().size(), 1u);
    // Only the beginning is compared, because the reason after the colon comes from the system and
    // may differ.
    EXPECT_TRUE(QString::fromStdString(messages()[0]).startsWith(QStringLiteral("导出失败，无法写入文件行程.csv：")))
        << messages()[0];
    // Hidden files are counted too, since temporary files are often hidden. Folders are not, so
    // the one made above does not disturb the count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0) << "no temporary file left";
}

TEST_F(PageTest, ExportCancelledWritesAndSaysNothing)
{
    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    click(page::kStationQuery);
    exportAnswer = QStringLiteral(""); // not null: the dialog was cancelled
    click(page::kExport);
    EXPECT_EQ(proposedExports.size(), 1u);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(QDir(documentsDir()).isEmpty());
}

TEST_F(PageTest, TheHiddenExportWritesTheTabSeparatedFileWhenCalled)
{
    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    click(page::kStationQuery);
    // The button is hidden and disabled at start and cannot be clicked, so the command is called
    // directly.
    page->runCommand(page::kTimetableExport);
    ASSERT_EQ(proposedExports.size(), 1u);
    EXPECT_EQ(proposedExports[0], QDir(documentsDir()).filePath(QStringLiteral("kelubcx.txt")));
    // This message gives the bare file name, while that of the CSV export gives the full path.
    EXPECT_EQ(messages(), Strings{"导出成功，文件名为kelubcx.txt"});
    QFile file(proposedExports[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The header and the 11 trains each end in a line break, which makes 12.
    EXPECT_EQ(file.readAll().count('\n'), 1 + 11);
}

// The real save dialog: Qt's own, in Chinese, in the documents folder with the name filled in.
class ExportDialogPage : public PageTest {
protected:
    std::unique_ptr<QueryPage> makePage(QueryPageOptions options) override
    {
        // Takes away the function with which the fixture answers for the user, so that the page
        // has to open its own file dialog.
        options.chooseExportPath = nullptr;
        return PageTest::makePage(std::move(options));
    }
};

TEST_F(ExportDialogPage, OffersTheNameInTheDocumentsFolderAndSavesWhereAccepted)
{
    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    click(page::kStationQuery);
    QString shownDirectory, shownName, acceptText;
    whenModalShows([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        shownDirectory = dialog->directory().absolutePath();
        // fileNameEdit is the name of the input line inside Qt's own file dialog. A native dialog
        // of the system would have no such child.
        shownName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QPushButton* save = buttons->button(QDialogButtonBox::Save);
        ASSERT_NE(save, nullptr);
        acceptText = save->text();
        // Closes the dialog as a user would, and the export then goes on with the path it shows.
        save->click();
    });
    click(page::kExport);
    EXPECT_EQ(shownDirectory, QDir(documentsDir()).absolutePath());
    EXPECT_EQ(shownName, QStringLiteral("北京-上海.csv"));
    EXPECT_EQ(acceptText, QStringLiteral("保存(&S)"));
    EXPECT_TRUE(QFile::exists(QDir(documentsDir()).filePath(QStringLiteral("北京-上海.csv"))));
}

// Printing is a module the page loads when the list is first printed: without it, each
// way onto paper says why, and no dialog opens.
class PageWithoutModules : public PageTest {
protected:
    std::unique_ptr<QueryPage> makePage(QueryPageOptions options) override
    {
        // Points to a folder that is never created, so loading the print module has to fail.
        options.moduleDir = std::filesystem::path(dir.filePath(QStringLiteral("no-modules")).toStdString());
        return PageTest::makePage(std::move(options));
    }
};

TEST_F(PageWithoutModules, PrintingSaysTheModuleIsMissing)
{
    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    click(page::kStationQuery);
    bool dialog = false;
    // Only watches: a dialog that opened against expectation would be noted and closed, so that
    // the test fails instead of waiting for ever.
    whenModalShows([&](QWidget* window) {
        dialog = true;
        window->close();
    });
    auto* more = page->findChild<QPushButton*>(QStringLiteral("printMenu"));
    ASSERT_NE(more, nullptr);
    const QList<QAction*> actions = more->menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    // The print button and the last two entries of its menu, of which entry 1 is the preview.
    const std::vector<std::function<void()>> ways = {[&] { click(page::kPrint); }, [&] { actions[1]->trigger(); },
                                                     [&] { actions[2]->trigger(); }};
    // The messages are cleared before each way, so that every attempt must report the failure
    // once, also after an earlier one has done so.
    for (std::size_t i = 0; i < ways.size(); ++i) {
        prompter.messages.clear();
        ways[i]();
        const std::vector<std::string> told = messages();
        ASSERT_EQ(told.size(), 1u) << i;
        EXPECT_EQ(told[0].rfind("无法打印：", 0), 0u) << told[0];
        EXPECT_NE(told[0].find("mocheng_print.so"), std::string::npos) << told[0];
    }
    EXPECT_FALSE(dialog);
    EXPECT_EQ(listed(), 11);
}

TEST_F(PageTest, ThePrintDialogCancelledPrintsNothing)
{
    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    click(page::kStationQuery);
    bool asked = false;
    whenModalShows([&](QWidget* window) {
        asked = true;
        qobject_cast<QDialog*>(window)->reject();
    });
    click(page::kPrint);
    // Without this the test would also pass if printing had stopped before any dialog appeared.
    EXPECT_TRUE(asked);
    EXPECT_EQ(listed(), 11);
    EXPECT_TRUE(messages().empty());
}

TEST_F(PageTest, ThePreviewShowsThePagesOfTheList)
{
    stations(QStringLiteral("北京"), QStringLiteral("上海"));
    click(page::kStationQuery);
    auto* more = page->findChild<QPushButton*>(QStringLiteral("printMenu"));
    ASSERT_NE(more, nullptr);
    ASSERT_NE(more->menu(), nullptr);
    const QList<QAction*> actions = more->menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[1]->text(), QStringLiteral("打印预览..."));

    QString title;
    // Stays -1 when the window holds no preview, which keeps that case apart from a preview with 0
    // pages.
    int pages = -1;
    whenModalShows([&](QWidget* window) {
        title = window->windowTitle();
        if (auto* preview = window->findChild<QPrintPreviewWidget*>()) {
            // Draws the pages now, so that the count is that of the finished preview. The 11
            // trains fit on one page.
            preview->updatePreview();
            pages = preview->pageCount();
        }
        qobject_cast<QDialog*>(window)->reject();
    });
    actions[1]->trigger();
    EXPECT_EQ(title, QStringLiteral("打印预览"));
    EXPECT_EQ(pages, 1);
}

TEST(PageWithoutData, SaysSoAndFindsNothing)
{
    // The folder is left empty, so the path given to the app names a file that does not exist. The
    // page must still be built and answer queries.
    QTemporaryDir dir;
    TimetableApp app(dir.filePath(QStringLiteral("kelu.dll")));
    base::RecordingPrompter prompter;
    QueryPageOptions options;
    options.prompter = &prompter;
    options.updateSettings = update::UpdateSettings{};
    options.workingDir = dir.path();
    QueryPage page(app, nullptr, options);
    EXPECT_EQ(page.loadError().kind, data::LoadError::Kind::Missing);
    page.findChild<StationCombo*>(QString::number(page::kDepartureBox))->lineEdit()->setText(QStringLiteral("北京"));
    page.runCommand(page::kStationQuery);
    // One message, about the departure, although the arrival box was left empty as well.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(utf8(prompter.messages[0].text), "无此发站！");
    EXPECT_EQ(page.session().table().rowCount(), 0);
}

TEST_F(PageTest, OfflineTheTimerStopsAndTheProgramStaysOffline)
{
    // The connectivity check without a web site ends at once; the timer sees it.
    for (int i = 0; i < 100 && page->adTimerActive(); ++i) QTest::qWait(20);
    // The loop above waits at most 100 times 20 ms, about two seconds, and ends as soon as the
    // timer stops. qWait keeps the event loop running, without which the timer could not fire.
    EXPECT_FALSE(page->adTimerActive());
    EXPECT_FALSE(app.isOnline());
    EXPECT_FALSE(control(page::kNewRelease)->isVisible());
}

} // namespace
} // namespace mocheng::ui::testing
