// The query page's controls and where they sit, in dialog units.

#include "ui/query_page.h"

#include "query/filter_settings.h"
#include "ui/controls/bitmap_store.h"
#include "ui/controls/gradient_button.h"
#include "ui/controls/result_list_view.h"
#include "ui/dialog_units.h"
#include "ui/fonts.h"
#include "ui/list_menu.h"
#include "ui/main_frame_ids.h"
#include "ui/query_core.h"
#include "ui/query_page_ids.h"
#include "ui/station_combo.h"
#include "ui/web_view.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace mocheng::ui {

namespace {

namespace at {
// Search groups along the top.
constexpr QRect kStationGroup = dluRect(3, 1, 174, 47);
// Rectangles are x, y, width and height on the page, not offsets inside a group: the group above
// spans 3 to 3+174=177, and its controls are placed by the same origin.
constexpr QRect kDepartureLabel = dluRect(9, 15, 18, 10);
constexpr QRect kDepartureBox = dluRect(27, 13, 55, 13);
constexpr QRect kArrivalLabel = dluRect(89, 15, 18, 10);
constexpr QRect kArrivalBox = dluRect(107, 13, 55, 13);
constexpr QRect kStationQuery = dluRect(27, 30, 42, 15);
constexpr QRect kReverseQuery = dluRect(74, 30, 42, 15);
constexpr QRect kTransferQuery = dluRect(121, 30, 42, 15);

// Each search group starts 4 units after the one before: 3+174=177 then 181, 181+112=293 then 297,
// 297+86=383 then 387. Widening one means moving the later groups and the controls inside them.
constexpr QRect kTrainGroup = dluRect(181, 1, 112, 47);
constexpr QRect kTrainLabel = dluRect(187, 15, 18, 10);
constexpr QRect kTrainNumberEdit = dluRect(205, 13, 80, 13);
constexpr QRect kTrainNumberQuery = dluRect(187, 30, 42, 15);
constexpr QRect kAllFares = dluRect(233, 30, 52, 15);

constexpr QRect kStationTimetableGroup = dluRect(297, 1, 86, 47);
constexpr QRect kStationBox = dluRect(303, 13, 74, 13);
constexpr QRect kStationTimetable = dluRect(303, 30, 42, 15);

constexpr QRect kDateGroup = dluRect(387, 1, 76, 47);
constexpr QRect kTravelDate = dluRect(393, 13, 64, 13);

// Commands at the top right.
constexpr QRect kExport = dluRect(470, 8, 44, 15);
constexpr QRect kPrint = dluRect(519, 8, 36, 15);
// Starts exactly where 打印 ends (519+36=555), so the two read as one split button, and ends at 566
// like 在线升级 below it (519+47).
constexpr QRect kPrintMenu = dluRect(555, 8, 11, 15);
constexpr QRect kAbout = dluRect(470, 30, 44, 15);
constexpr QRect kOnlineUpdate = dluRect(519, 30, 47, 15);
constexpr QRect kJourneys = dluRect(571, 30, 52, 15);
constexpr QRect kNewRelease = dluRect(569, 32, 23, 11);

// The filter row, the result count and the list.
constexpr int kFilterTop = 52;
// The row runs from 52 to 62, between the groups' lower edge at 48 and the list's top at 65.
constexpr int kFilterHeight = 10;
constexpr QRect kResultCaption = dluRect(583, 52, 38, 10);
constexpr QRect kResultCount = dluRect(620, 50, 38, 13);
// The list ends at 65+226=291, where the web strip begins. The strip ends at 297 and the web area
// follows at 298, so a change of the list's height has to be carried down through both.
constexpr QRect kResultList = dluRect(0, 65, 661, 226);
constexpr QRect kWebStrip = dluRect(0, 291, 661, 6);
constexpr QRect kWebArea = dluRect(0, 298, 661, 107);
constexpr QRect kRegularInWebArea = dluRect(598, 392, 56, 10);
} // namespace at

// Filter checkboxes in the row below the search groups: id, text, initial state, the gap
// before it (dialog units). 临客 and the first 固定列车 are hidden.
struct FilterPlace {
    // Becomes the box's object name and its key in filterBoxes_, and is the id runCommand looks
    // up.
    int id;
    // A plain UTF-16 literal lets the table be constexpr; buildFilterRow turns it into a QString.
    const char16_t* text;
    // buildFilterRow only ticks the box with this; it does not call the session's setFilter.
    bool checked;
    // 6 keeps boxes of one kind together, 16 sets the next kind apart.
    int gapBefore;
};

// Order here is the order on screen, left to right. A new entry also needs a case in
// filterOfCommand, or clicking it changes no filter, and an entry in setTabOrder to get its place
// in the Tab chain.
constexpr FilterPlace kFilters[] = {
    {page::kOriginOnly, u"始发车", false, 0},
    {page::kTerminalOnly, u"终到车", false, 6},
    {page::kExactNames, u"精确站名", false, 6},
    {page::kRemoveDuplicates, u"去除重复车", true, 6},
    {page::kMultipleUnit, u"动车", false, 16},
    {page::kHighSpeed, u"高铁", false, 6},
    {page::kOrdinary, u"普通", false, 6},
    {page::kUp, u"上行", true, 16},
    {page::kDown, u"下行", true, 6},
    {page::kRunningOnly, u"仅显示开行", false, 16},
};

// The number selector matches a label by object name, and object names are page ids in decimal, so
// id and selector must change together. The group's top margin is the space its title is drawn in,
// and the translucent fill lets the tiled page background show through.
const char* const kPageStyle = R"(
QGroupBox {
    border: 1px solid #9db4d3; border-radius: 4px; margin-top: 7px;
    background: rgba(255, 255, 255, 110);
}
QGroupBox::title {
    subcontrol-origin: margin; left: 8px; padding: 0px 3px; color: #1c4f93;
}
QLabel#1038 { color: #c8102e; font-weight: bold; }
)";

// The id survives only as the object name, by which setTabOrder finds the button again. The parent
// owns the button.
GradientButton* commandButton(int id, const QString& text, const QRect& rect, QWidget* parent)
{
    auto* button = new GradientButton(text, parent);
    button->setObjectName(QString::number(id));
    button->setGeometry(rect);
    // An auto-default button would take Enter for itself in a dialog; on this page Enter has its
    // own handling in handleEnter.
    button->setAutoDefault(false);
    return button;
}

QLabel* staticText(const QString& text, const QRect& rect, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    return label;
}

QGroupBox* groupBox(const QString& title, const QRect& rect, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setGeometry(rect);
    // The frame is a sibling of the controls it surrounds, not their parent, so it goes to the
    // bottom of the stack to stay behind them.
    box->lower();
    return box;
}

// The travel date's box. Its calendar is a whole month of widgets that Qt makes on first
// use; it is set up when a click or a key could first open it, not with the page.
class TravelDateEdit : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    // The set-up runs before the base class sees the event, so the calendar is ready by the time
    // that same click or key opens it.
    bool event(QEvent* e) override
    {
        // calendarWidget() gives a widget only while the calendar popup is enabled, so
        // buildSearchGroups must have called setCalendarPopup(true) before the first click or key
        // arrives.
        if (!calendarReady_ && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress)) {
            calendarReady_ = true;
            // Chinese calendars start the week on Monday, whatever the user's locale says.
            calendarWidget()->setFirstDayOfWeek(Qt::Monday);
        }
        return QDateEdit::event(e);
    }

private:
    bool calendarReady_ = false;
};

// Width of a checkbox with `chars` Chinese characters of the 9-point dialog font.
constexpr int checkBoxUnits(int chars) { return 12 + chars * 8 + 2; }

} // namespace

// session_ must exist before this runs, because the result list is built on the session's table.
// setTabOrder comes last since it looks up widgets by name and skips those not made yet.
void QueryPage::buildControls()
{
    setStyleSheet(QString::fromLatin1(kPageStyle));
    buildSearchGroups();
    buildFilterRow();
    buildCommandButtons();
    buildListAndWebArea();
    buildHiddenControls();
    setTabOrder();
}

void QueryPage::buildSearchGroups()
{
    groupBox(QStringLiteral("站站查询"), at::kStationGroup, this);
    staticText(QStringLiteral("发站"), at::kDepartureLabel, this);
    departureBox_ = new StationCombo(db_, query::StationBox::Departure, this);
    departureBox_->setObjectName(QString::number(page::kDepartureBox));
    departureBox_->setGeometry(at::kDepartureBox);
    staticText(QStringLiteral("到站"), at::kArrivalLabel, this);
    arrivalBox_ = new StationCombo(db_, query::StationBox::Arrival, this);
    arrivalBox_->setObjectName(QString::number(page::kArrivalBox));
    arrivalBox_->setGeometry(at::kArrivalBox);
    commandButton(page::kStationQuery, QStringLiteral("查询"), at::kStationQuery, this);
    commandButton(page::kReverseQuery, QStringLiteral("反向"), at::kReverseQuery, this);
    commandButton(page::kTransferQuery, QStringLiteral("中转"), at::kTransferQuery, this);

    groupBox(QStringLiteral("车次查询"), at::kTrainGroup, this);
    staticText(QStringLiteral("车次"), at::kTrainLabel, this);
    trainNumberEdit_ = new QLineEdit(this);
    trainNumberEdit_->setObjectName(QString::number(page::kTrainNumberEdit));
    trainNumberEdit_->setGeometry(at::kTrainNumberEdit);
    // Sends the edit's events through the page's eventFilter first.
    trainNumberEdit_->installEventFilter(this);
    commandButton(page::kTrainNumberQuery, QStringLiteral("查询"), at::kTrainNumberQuery, this);
    commandButton(page::kAllFares, QStringLiteral("所有票价"), at::kAllFares, this);

    groupBox(QStringLiteral("车站所有车次查询"), at::kStationTimetableGroup, this);
    stationBox_ = new StationCombo(db_, query::StationBox::StationTimetable, this);
    stationBox_->setObjectName(QString::number(page::kStationBox));
    stationBox_->setGeometry(at::kStationBox);
    commandButton(page::kStationTimetable, QStringLiteral("查询"), at::kStationTimetable, this);

    groupBox(QStringLiteral("乘车日期"), at::kDateGroup, this);
    travelDate_ = new TravelDateEdit(this);
    travelDate_->setObjectName(QString::number(page::kTravelDate));
    travelDate_->setGeometry(at::kTravelDate);
    travelDate_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    travelDate_->setCalendarPopup(true);

    // The boxes report their text through setInputText, the same quiet path syncInputsQuietly
    // uses, not through setInput, which can refuse a text with a message. The lambdas look
    // session_ up when called, so they need it alive as long as the boxes can report.
    departureBox_->setMemberSink([this](const std::string& t) { session_->setInputText(query::Input::Departure, t); });
    arrivalBox_->setMemberSink([this](const std::string& t) { session_->setInputText(query::Input::Arrival, t); });
    stationBox_->setMemberSink([this](const std::string& t) { session_->setInputText(query::Input::Station, t); });
}

// Places the boxes with a running x in dialog units. 始发车 starts at 6 and is 12+3*8+2=38 wide, so
// it ends at 44 and 终到车 starts at 50. The last box ends at 470, leaving room before the result
// caption at 583.
void QueryPage::buildFilterRow()
{
    int x = 6;
    for (const FilterPlace& f : kFilters) {
        x += f.gapBefore;
        const QString text = QString::fromUtf16(f.text);
        // The size counts UTF-16 units, which equals the number of characters for the texts in the
        // table.
        const int width = checkBoxUnits(static_cast<int>(text.size()));
        addCheckBox(f.id, text, dluRect(x, at::kFilterTop, width, at::kFilterHeight), f.checked);
        x += width;
    }
    staticText(QStringLiteral("查询结果:"), at::kResultCaption, this)
        ->setObjectName(QString::number(page::kResultCaption));
    // Starts empty; showResults writes the session's count into it after each command.
    resultCount_ = staticText(QString(), at::kResultCount, this);
    resultCount_->setObjectName(QString::number(page::kResultCount));
    resultCount_->setFont(songtiFont(11, true));
}

void QueryPage::buildCommandButtons()
{
    commandButton(page::kExport, QStringLiteral("导出"), at::kExport, this);
    commandButton(page::kPrint, QStringLiteral("打印"), at::kPrint, this);
    commandButton(page::kAbout, QStringLiteral("关于"), at::kAbout, this);
    commandButton(page::kOnlineUpdate, QStringLiteral("在线升级"), at::kOnlineUpdate, this);
    commandButton(page::kJourneys, QStringLiteral("换乘方案"), at::kJourneys, this)
        ->setToolTip(QStringLiteral("两站之间含换乘的全部最优方案 (F10)"));

    // Beside 打印: the print preview and a PDF file.
    auto* more = commandButton(0, QStringLiteral("▾"), at::kPrintMenu, this);
    // The button is no command, so this name replaces the "0" that commandButton gave it.
    more->setObjectName(QStringLiteral("printMenu"));
    more->setToolTip(QStringLiteral("打印预览、输出为PDF文件"));
    auto* menu = new QMenu(more);
    // Goes through runCommand like the 打印 button, so it does nothing while another command is
    // running. The two entries below call their methods directly, and those return at once when
    // the list is empty.
    menu->addAction(QStringLiteral("打印..."), this, [this] { runCommand(page::kPrint); });
    menu->addAction(QStringLiteral("打印预览..."), this, [this] { previewList(); });
    menu->addAction(QStringLiteral("输出为PDF文件..."), this, [this] { printListToPdf(); });
    more->setMenu(menu);

    newRelease_ = new QLabel(this);
    newRelease_->setObjectName(QString::number(page::kNewRelease));
    newRelease_->setPixmap(loadBitmap(bitmaps::kNewRelease));
    newRelease_->setGeometry(at::kNewRelease);
    newRelease_->hide();
}

void QueryPage::buildListAndWebArea()
{
    // The list receives the session's table once, here. Later changes to the table reach the
    // screen through reload(), which showResults calls.
    list_ = new ResultListView(session_->tableForView(), this);
    list_->setObjectName(QString::number(page::kResultList));
    list_->setGeometry(at::kResultList);
    list_->setListFont(arialFont(15));
    list_->setRowHeight(23);
    list_->reload();
    // Made after list_ is set, because it is handed the whole page and the page's resultList()
    // dereferences that pointer.
    new ListMenu(*this); // 添加到日历, 列车运行图

    auto* strip = new WebView(this);
    strip->setObjectName(QString::number(page::kWebStrip));
    strip->setGeometry(at::kWebStrip);
    strip->setFrameShape(QFrame::NoFrame);
    // The strip is only 6 units high, so a scroll bar would cover it. Without focus it also stays
    // out of the Tab chain, and the transparent settings let the page background through.
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setFocusPolicy(Qt::NoFocus);
    strip->viewport()->setAutoFillBackground(false);
    strip->setStyleSheet(QStringLiteral("background: transparent;"));

    webArea_ = new WebView(this);
    webArea_->setObjectName(QString::number(page::kWebArea));
    webArea_->setGeometry(at::kWebArea);

    // A child of the page, not of the web area. It lands in filterBoxes_ too, but filterOfCommand
    // has no filter for its id, so a click sets none.
    QCheckBox* inWebArea =
        addCheckBox(page::kRegularInWebArea, QStringLiteral("固定列车"), at::kRegularInWebArea, false);
    // The box lies inside the web area (right edge 598+56=654 of 661, lower edge 392+10=402 of
    // 405), so it must be stacked above that sibling to be seen.
    inWebArea->raise();
}

void QueryPage::buildHiddenControls()
{
    // Shares the rectangle of 所有票价 and would cover it if shown.
    commandButton(page::kTrainWithStations, QStringLiteral("结合站名"), at::kAllFares, this)->hide();
    // The explicit hide() matters: a child that was merely never shown would appear together with
    // the page.
    addCheckBox(page::kTemporary, QStringLiteral("临客"), QRect(), true)->hide();
    addCheckBox(page::kRegular, QStringLiteral("固定列车"), QRect(), true)->hide();

    auto plainHidden = [this](int id, const QString& text, bool enabled) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::number(id));
        button->setEnabled(enabled);
        button->hide();
        return button;
    };
    plainHidden(page::kAutomaticCheck, QStringLiteral("post"), true);
    plainHidden(page::kStationTimes, QStringLiteral("车站时刻"), false);
    // Hidden and disabled, though runCommand still answers this id with the tab-separated export.
    auto* timetableExport = commandButton(page::kTimetableExport, QStringLiteral("导出"), QRect(), this);
    timetableExport->setEnabled(false);
    timetableExport->hide();
    commandButton(page::kSponsor, QStringLiteral("赞助"), QRect(), this)->hide();
    commandButton(page::kForum, QStringLiteral("论坛"), QRect(), this)->hide();
}

// The map holds plain pointers to boxes the page owns, and runCommand reads the tick from there.
// Ids must be unique, since a second insert with the same id would replace the first box.
QCheckBox* QueryPage::addCheckBox(int id, const QString& text, const QRect& rect, bool checked)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString::number(id));
    box->setGeometry(rect);
    box->setChecked(checked);
    filterBoxes_.insert(id, box);
    return box;
}

// Has the same name as Qt's static function and hides it inside this class, which is why the call
// below is written QWidget::setTabOrder.
void QueryPage::setTabOrder()
{
    const int order[] = {page::kDepartureBox,
                         page::kArrivalBox,
                         page::kStationQuery,
                         page::kReverseQuery,
                         page::kTransferQuery,
                         page::kTrainNumberEdit,
                         page::kTrainNumberQuery,
                         page::kAllFares,
                         page::kStationBox,
                         page::kStationTimetable,
                         page::kTravelDate,
                         page::kOriginOnly,
                         page::kTerminalOnly,
                         page::kExactNames,
                         page::kRemoveDuplicates,
                         page::kMultipleUnit,
                         page::kHighSpeed,
                         page::kOrdinary,
                         page::kUp,
                         page::kDown,
                         page::kRunningOnly,
                         page::kExport,
                         page::kPrint,
                         page::kAbout,
                         page::kOnlineUpdate,
                         page::kJourneys,
                         page::kResultList};
    QWidget* previous = nullptr;
    for (int id : order) {
        // Only direct children are searched, so a widget nested inside another control cannot be
        // picked up by an equal name.
        QWidget* w = findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
        // An id without a widget leaves previous unchanged, so the chain closes over the gap: with
        // A, a missing B and C, Tab goes from A to C.
        if (!w) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace mocheng::ui
