// The train detail window and the transfer station dialog on their own: what they show,
// how they hand their answer back, and the transfer dialog's Enter rule.

#include "page_fixture.h"

#include "ui/train_detail_dialog.h"
#include "ui/transfer_station_dialog.h"

#include <QHeaderView>
#include <QPushButton>

#include <algorithm>

namespace mocheng::ui::testing {
namespace {

// Tests the two dialogs apart from the page. The detail window gets stop lines made by hand, while
// the transfer dialog gets an offer that a query session computes from the sample data. For the
// latter, offer() runs the query, copies the session's offer into handover and opens the dialog on
// that copy; mouse and key events follow, and the chosen station is read back from handover. The
// handover therefore has to live as long as the dialog that writes to it.
query::StopLine line(const char* number, const char* station, query::Colour colour)
{
    query::StopLine l;
    l.numberAtStop = text::gb(number);
    l.lineStation = text::gb(station);
    l.kmFromFirst = "0";
    l.dayLabel = text::gb("当天");
    l.textColour = colour;
    return l;
}

TEST(TrainDetailWindow, ShowsTheStopsInRouteOrderWithThePrintButtonOff)
{
    query::TrainDetail d;
    d.detailTrainNumber = "K8211";
    d.totalDuration = "04:10";
    d.averageSpeed = "94";
    d.totalKm = "393";
    // The last stop has another train number and black text, so the checks below can tell that
    // number and colour are taken from each line and not from the train as a whole.
    d.stopLines = {line(" K8211", "济南", query::kBlue), line(" K8211", "淄博", query::kBlue),
                   line(" K8212", "青岛", query::kBlack)};
    // Station numbers shown to the user start at 1, while the index starts at 0.
    for (std::size_t i = 0; i < d.stopLines.size(); ++i) d.stopLines[i].seq = std::to_string(i + 1);
    d.lastStopLine = 2;
    TrainDetailDialog dialog(d);
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("车次:K8211历时04:10时速94km/h全程393km"));
    ResultListView& list = dialog.list();
    QStringList titles;
    for (int c = 0; c < list.model()->columnCount(); ++c)
        titles << list.model()->headerData(c, Qt::Horizontal).toString();
    // The order of the titles fixes the column numbers used below: 0 is the train number, 2 the
    // station, 3 the distance and 7 the speed.
    EXPECT_EQ(titles, (QStringList{"车次", "站序", "车站", "里程", "到时", "发时", "天数", "时速"}));
    EXPECT_EQ(list.rowHeight(), 18);
    EXPECT_EQ(list.model()->index(2, 0).data().toString(), QStringLiteral(" K8212"));
    // Colour belongs to the whole row, so it is probed in different columns, even where the line
    // carries no speed.
    EXPECT_EQ(list.model()->index(0, 7).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(list.model()->index(2, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(list.model()->index(2, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));

    // Sorting is off: a click on 车站 leaves the route order.
    QHeaderView* header = list.horizontalHeader();
    // Item views take mouse events on their viewport, and the section position is given in
    // viewport coordinates. Five pixels further lies inside the title.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    EXPECT_EQ(list.model()->index(0, 2).data().toString(), QStringLiteral("济南"));

    // The buttons are found by object name, which is their number written as text; "1" is OK and
    // "2" is Cancel.
    auto* print = dialog.findChild<QPushButton*>(QString::number(TrainDetailDialog::kPrintButton));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->text(), QStringLiteral("打印(F9)"));
    EXPECT_FALSE(print->isEnabled());
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

// The transfer search's offer between two stations of the sample network.
class TransferDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // loadFile returns an error value, so false means that the data was loaded.
        ASSERT_FALSE(db.loadFile(MOCHENG_SAMPLE_DATA));
        // A fixed date keeps the results from depending on the day the test runs.
        session = std::make_unique<query::QuerySession>(db, prompter, std::chrono::year{2026} / 12 / 20);
    }
    void offer(const char* from, const char* to)
    {
        session->setInput(query::Input::Departure, from);
        session->setInput(query::Input::Arrival, to);
        ASSERT_EQ(session->runTransferQuery(), query::Outcome::Ran);
        handover = session->transferOffer();
        dialog = std::make_unique<TransferStationDialog>(db, handover);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // Pending events are handled here so that showing and activating take effect before a test
        // sends keys, which need a focused widget.
        QApplication::processEvents();
    }
    void clickItem(int item, bool twice = false)
    {
        ResultListView& list = dialog->list();
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the list itself.
        const QPoint at = list.visualRect(list.model()->index(item, 0)).center();
        if (twice)
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    }
    std::string chosen() const { return utf8(handover.transferStation); }

    // Members are destroyed in reverse order, so the dialog goes first, then the handover and the
    // session, and last the prompter and the database they were built on.
    data::TimetableDb db;
    base::RecordingPrompter prompter;
    std::unique_ptr<query::QuerySession> session;
    query::TransferHandover handover; // the dialog's copy of the session's offer
    std::unique_ptr<TransferStationDialog> dialog;
};

TEST_F(TransferDialogTest, AClickedCandidateIsTakenWithoutItsBlanksOnOk)
{
    offer("北京", "杭州");
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("中转车站选择"));
    // Candidates are listed with two leading blanks; the checks below expect the name without
    // them.
    EXPECT_EQ(dialog->list().model()->index(1, 0).data().toString(), QStringLiteral("  上海虹桥"));
    clickItem(1);
    EXPECT_EQ(dialog->chosenText(), QStringLiteral("上海虹桥"));
    // A single click only fills in the choice; the dialog stays open until OK.
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(chosen(), "上海虹桥");
}

TEST_F(TransferDialogTest, ADoubleClickTakesTheCandidateAtOnce)
{
    offer("北京", "杭州");
    clickItem(2, true);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(chosen(), "长沙南");
}

TEST_F(TransferDialogTest, CancelAndEscapeHandBackNothing)
{
    offer("北京", "杭州");
    // A candidate is chosen first, so Escape has a real choice to discard.
    clickItem(0);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(chosen(), "");

    session->chooseTransferStation("x");
    // The same dialog is shown a second time, so the Cancel button is tested apart from Escape.
    dialog->show();
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
    EXPECT_EQ(chosen(), "");
}

TEST_F(TransferDialogTest, EnterTakesTheFirstOfferAndKeepsTheDialogOpen)
{
    offer("北京", "杭州");
    StationCombo& box = dialog->stationBox();
    box.setFocus();
    // The leading blank does not hinder the search: "jn" still finds both stations by their
    // initials, which are jn and jnx.
    typeKeys(QStringLiteral(" jn"));
    ASSERT_EQ(box.entries(), (QStringList{"济南", "济南西"}));
    EXPECT_EQ(box.currentText(), QStringLiteral(" jn")); // the transfer box leaves the text alone
    pressKey(Qt::Key_Return);
    // Enter replaces the typed text with the first entry of the drop-down, 济南, not with the longer
    // 济南西.
    EXPECT_EQ(box.currentText(), QStringLiteral("济南"));
    EXPECT_FALSE(box.dropDownVisible());
    EXPECT_TRUE(dialog->isVisible());

    // Enter anywhere else does nothing either.
    dialog->list().setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(TransferDialogTest, ATypedStationIsTakenWhenNothingIsOffered)
{
    offer("北京", "青岛");
    // The candidates are removed from a real offer, so the rest of the handover stays as the
    // session filled it.
    handover.transferCandidates.clear();
    dialog = std::make_unique<TransferStationDialog>(db, handover);
    EXPECT_EQ(dialog->list().model()->rowCount(), 0);
    dialog->stationBox().lineEdit()->setText(QStringLiteral(" 济南 "));
    // The text is set and accepted directly, with no list click and no drop-down choice, and the
    // blanks on both sides are dropped.
    dialog->accept();
    EXPECT_EQ(chosen(), "济南");
}

TEST_F(TransferDialogTest, TitlesSortTheDistancesAsNumbers)
{
    offer("北京", "武汉");
    ResultListView& list = dialog->list();
    QHeaderView* header = list.horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));
    std::vector<int> km;
    for (int i = 0; i < list.model()->rowCount(); ++i) km.push_back(list.model()->index(i, 3).data().toInt());
    // More than ten rows are required because an empty or very short list would count as sorted in
    // any case.
    ASSERT_GT(km.size(), 10u);
    EXPECT_TRUE(std::is_sorted(km.begin(), km.end())); // as text "1069" would come before "362"
    EXPECT_EQ(km.front(), 0);
    // The two ends show that the column was read as numbers from 0 up to the farthest candidate,
    // not only that some order holds.
    EXPECT_EQ(km.back(), 1171);
}

} // namespace
} // namespace mocheng::ui::testing
