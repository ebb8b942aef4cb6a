// The result list's context menu (添加到日历, 列车运行图) and the train detail window's
// diagram, on the sample network, with the save dialogs and message boxes answered by
// the tests.
#include "page_fixture.h"

#include "ui/diagram_view.h"
#include "ui/export_location.h"
#include "ui/list_menu.h"
#include "ui/train_detail_dialog.h"

#include <QFile>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <filesystem>

namespace mocheng::ui::testing {
namespace {

// Exercises the result list's menu entries and the diagram export with no real dialog on screen.
// The fixture replaces the menu's callbacks with lambdas that record what they receive and return
// a preset path. A test usually runs a station query first so that the list has rows, then calls
// an entry and checks the recorded texts, the captured diagrams and the files on disk. Tests of a
// failing module point moduleDir at a folder that does not exist. The detail window test uses the
// plain page fixture and sets the same kind of callbacks on the dialog's own diagram view.
class ListMenuTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        menu = page->findChild<ListMenu*>(QStringLiteral("listMenu"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null menu.
        ASSERT_NE(menu, nullptr);
        // The lambda reads answer when it is called, so a test can set the path after SetUp. An
        // empty answer plays the cancelled dialog.
        menu->askSavePath = [this](const QString& suggested) {
            suggestions << suggested;
            return answer;
        };
        menu->inform = [this](const QString& text) { informed << text; };
        menu->showDiagram = [this](const diagram::Diagram& d) { shown.push_back(d); };
    }
    void query(const char* from, const char* to)
    {
        stations(QString::fromUtf8(from), QString::fromUtf8(to));
        click(page::kStationQuery);
        // ASSERT leaves only this helper when it fails; the calling test carries on, so callers
        // that index rows need their own guard.
        ASSERT_GT(listed(), 0);
    }
    int itemOf(const std::string& number) const
    {
        const auto numbers = column(0);
        const auto it = std::find(numbers.begin(), numbers.end(), number);
        // A number that is not listed gives -1, the value the menu also takes for no row.
        return it == numbers.end() ? -1 : static_cast<int>(it - numbers.begin());
    }
    // Takes over the menu and deletes it, so the states are copied out first. They come in menu
    // order: the calendar entry, then the graph.
    static std::vector<bool> enabled(QMenu* m)
    {
        std::vector<bool> out;
        for (QAction* a : m->actions()) out.push_back(a->isEnabled());
        delete m;
        return out;
    }

    ListMenu* menu = nullptr;
    QString answer;
    // The number of suggestions is also the number of times a save path was asked for, so an empty
    // list proves that the dialog was not reached.
    QStringList suggestions, informed;
    std::vector<diagram::Diagram> shown;
};

TEST_F(ListMenuTest, TheRideOfTheRowGoesIntoTheCalendarFileTheUserNames)
{
    query("北京", "上海");
    const int item = itemOf("G1");
    // The row is used below to index the time columns, so a missing G1 has to stop the test here.
    ASSERT_GE(item, 0);
    answer = dir.filePath(QStringLiteral("my ride")); // the suffix is added
    ASSERT_TRUE(menu->addToCalendar(item));
    ASSERT_EQ(suggestions.size(), 1);
    EXPECT_EQ(suggestions[0], QDir(documentsDir()).filePath(QStringLiteral("G1.ics"))); // documents the first time

    QFile file(answer + QStringLiteral(".ics"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString ics = QString::fromUtf8(file.readAll());
    // Drops the colon to match the calendar's time format: "09:05" becomes "0905".
    auto clock = [](std::string hhmm) { return QString::fromStdString(hhmm.substr(0, 2) + hhmm.substr(3, 2)); };
    EXPECT_TRUE(ics.contains(QStringLiteral("SUMMARY:G1 北京南→上海虹桥")));
    // Column 4 holds the departure and column 6 the arrival. The ride ends on the day it starts,
    // so both entries carry the same date.
    EXPECT_TRUE(ics.contains(QStringLiteral("DTSTART;TZID=Asia/Shanghai:20261220T") + clock(column(4)[item])));
    EXPECT_TRUE(ics.contains(QStringLiteral("DTEND;TZID=Asia/Shanghai:20261220T") + clock(column(6)[item])));
    EXPECT_TRUE(ics.contains(QStringLiteral("BEGIN:VTIMEZONE")));
    ASSERT_EQ(informed.size(), 1);
    EXPECT_TRUE(informed[0].startsWith(QStringLiteral("已添加到日历文件："))) << informed[0].toStdString();

    // The next save starts in the folder used last; a cancelled dialog writes nothing.
    answer.clear();
    EXPECT_FALSE(menu->addToCalendar(item));
    EXPECT_EQ(suggestions.back(), dir.filePath(QStringLiteral("G1.ics")));
    // The count stays at one because a cancelled save gives no message.
    EXPECT_EQ(informed.size(), 1);
    // One remembered folder for everything the page saves: 导出 and pictures start there too.
    EXPECT_EQ(page->exportLocation().startDirectory(), dir.path());
}

TEST_F(ListMenuTest, AFileThatCannotBeWrittenIsToldAndNoRowNoEntry)
{
    query("北京", "上海");
    // The parent folder is missing, so the file cannot be created although a path was chosen.
    answer = dir.filePath(QStringLiteral("no-such-folder/x.ics"));
    EXPECT_FALSE(menu->addToCalendar(0));
    ASSERT_EQ(informed.size(), 1);
    EXPECT_TRUE(informed[0].startsWith(QStringLiteral("日历文件保存失败"))) << informed[0].toStdString();
    // Rows run from 0 to listed() - 1, so listed() is the first index past the end.
    EXPECT_FALSE(menu->addToCalendar(listed()));
    EXPECT_FALSE(menu->addToCalendar(-1));
    // Only the first attempt asked for a path; the two bad rows were turned away before that.
    EXPECT_EQ(suggestions.size(), 1);
}

TEST_F(ListMenuTest, WithoutTheCalendarModuleItSaysSoBeforeAskingForAFile)
{
    query("北京", "上海");
    menu->moduleDir = std::filesystem::path(dir.filePath(QStringLiteral("no-modules")).toStdString());
    answer = dir.filePath(QStringLiteral("x.ics"));
    EXPECT_FALSE(menu->addToCalendar(0));
    // Nothing was suggested, which shows that the module is checked before the user is asked for a
    // file.
    EXPECT_TRUE(suggestions.isEmpty());
    ASSERT_EQ(informed.size(), 1);
    EXPECT_TRUE(informed[0].startsWith(QStringLiteral("无法添加到日历："))) << informed[0].toStdString();
    EXPECT_TRUE(informed[0].contains(QStringLiteral("mocheng_ics.so"))) << informed[0].toStdString();
    EXPECT_FALSE(QFile::exists(answer));
}

TEST_F(ListMenuTest, TheEntriesNeedARowAndAList)
{
    // With no query run yet, neither entry has anything to work on.
    EXPECT_EQ(enabled(menu->buildMenu(-1)), (std::vector<bool>{false, false}));
    query("北京", "上海");
    EXPECT_EQ(enabled(menu->buildMenu(-1)), (std::vector<bool>{false, true}));
    EXPECT_EQ(enabled(menu->buildMenu(1)), (std::vector<bool>{true, true}));
    // Passing -1 falls back to the selected row, so a selection enables the calendar entry without
    // a row of its own.
    page->resultList().selectRow(2);
    EXPECT_EQ(enabled(menu->buildMenu(-1)), (std::vector<bool>{true, true}));
    // A train's own rows are no station-to-station result: no graph, but a calendar entry.
    trainNumberEdit().setText(QStringLiteral("T109"));
    click(page::kTrainNumberQuery);
    ASSERT_GT(listed(), 0);
    EXPECT_EQ(enabled(menu->buildMenu(0)), (std::vector<bool>{true, false}));
    // Calling the action directly must also show nothing; the rule does not rest on the greyed
    // entry alone.
    menu->showListDiagram();
    EXPECT_TRUE(shown.empty());
}

TEST_F(ListMenuTest, TheGraphHasOneLineForEveryListedTrain)
{
    query("北京", "上海");
    menu->showListDiagram();
    ASSERT_EQ(shown.size(), 1u);
    const diagram::Diagram& d = shown[0];
    ASSERT_EQ(static_cast<int>(d.runs.size()), listed());
    std::vector<std::string> numbers;
    for (const diagram::TrainRun& run : d.runs) {
        numbers.push_back(utf8(run.trainNumber));
        // Distances in each run count from its own first stop, so every line starts at 0 km.
        EXPECT_EQ(run.stops.front().km, 0);
        EXPECT_GE(run.stops.size(), 2u);
    }
    // Comparing the whole vectors also fixes the order: the runs follow the rows of the list.
    EXPECT_EQ(numbers, column(0));
}

TEST_F(ListMenuTest, WithoutTheDiagramModuleThePictureIsNotSavedAndItSaysWhy)
{
    query("北京", "上海");
    menu->showListDiagram();
    ASSERT_EQ(shown.size(), 1u);
    // The view is built from the captured diagram, so drawing needs no module here and only the
    // export looks for one.
    DiagramView view(shown[0]);
    view.moduleDir = std::filesystem::path(dir.filePath(QStringLiteral("no-modules")).toStdString());
    const QString png = dir.filePath(QStringLiteral("list.png"));
    view.askSavePath = [&](const QString&) { return png; };
    QString told;
    view.inform = [&](const QString& text) { told = text; };
    view.exportImage();
    EXPECT_TRUE(told.startsWith(QStringLiteral("运行图保存失败："))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("mocheng_diagram.so"))) << told.toStdString();
    EXPECT_FALSE(QFile::exists(png));
}

TEST_F(PageTest, TheDetailWindowShowsTheRunBesideTheStopsAndExportsIt)
{
    stations(QStringLiteral("济南"), QStringLiteral("南京"));
    click(page::kStationQuery);
    const auto numbers = column(0);
    const int item = static_cast<int>(std::find(numbers.begin(), numbers.end(), "T109") - numbers.begin());
    // If T109 is missing, find returns the end and the index equals the row count, which this
    // check catches.
    ASSERT_LT(item, listed());
    const auto detail = query::computeTrainDetail(session(), item);
    ASSERT_TRUE(detail);
    TrainDetailDialog dialog(*detail, nullptr, diagram::trainClassOf(session(), *detail));
    // The window is shown first so that the layout has placed the list and the diagram before
    // their geometry is compared.
    dialog.show();

    const diagram::Diagram& d = dialog.diagramView().diagram();
    ASSERT_EQ(d.runs.size(), 1u);
    const diagram::TrainRun& run = d.runs[0];
    EXPECT_EQ(run.kind, diagram::ClassKind::Express);
    ASSERT_EQ(run.stops.size(), detail->stopLines.size());
    // Blue text marks the stops of the queried stretch in the list, so the diagram has to flag
    // exactly the same stops.
    for (std::size_t i = 0; i < run.stops.size(); ++i)
        EXPECT_EQ(run.stops[i].inStretch, detail->stopLines[i].textColour == query::kBlue) << i;
    // The list keeps its place; the diagram stands to its right.
    EXPECT_GE(dialog.diagramView().geometry().left(), dialog.list().geometry().right());

    const QString svg = dir.filePath(QStringLiteral("t109.svg"));
    QString told;
    dialog.diagramView().askSavePath = [&](const QString&) { return svg; };
    dialog.diagramView().inform = [&](const QString& text) { told = text; };
    auto* button = dialog.findChild<QPushButton*>(QLatin1String(TrainDetailDialog::kExportDiagramButton));
    ASSERT_NE(button, nullptr);
    // The click runs the export before it returns, so the file can be opened right away.
    QTest::mouseClick(button, Qt::LeftButton);
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("<title>车次:T109")));
    EXPECT_TRUE(told.startsWith(QStringLiteral("运行图已保存"))) << told.toStdString();
}

} // namespace
} // namespace mocheng::ui::testing
