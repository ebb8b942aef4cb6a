/*
 * Plans train journeys with changes between two sets of stations and shows them as a tree: a line
 * per journey and, folded beneath it, its legs with the changes between them. A search reads the
 * limits from the input fields, asks the journey planner and rebuilds the journeys, their display
 * rows and the tree together. Tree items hold no pointers, only the journey's and the leg's index,
 * so these three must stay in step. A double click on a leg goes back through those indexes to
 * open the stops of its train.
 */
#include "ui/journey_dialog.h"

#include "data/record.h"
#include "fare/fare_text.h"
#include "journey/leg_detail.h"
#include "query/row_text.h"
#include "ui/controls/bitmap_store.h"
#include "ui/gb_text.h"
#include "ui/train_detail_dialog.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mocheng::ui {

namespace {

// Rounds down for negative minutes too, where plain division would round towards zero: 1439 gives
// 0, 1440 gives 1, -1 gives -1 and -1440 still gives -1.
int dayOf(int minutes) { return minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440); }

// "HH:MM", with "+n" for a later day than the travel date.
QString clock(int minutes)
{
    const int day = dayOf(minutes);
    // Since the day was rounded down, this stays within 0 to 1439, even before midnight of the
    // travel date: -10 is day -1 and minute 1430, shown as 23:50. Only later days get a mark.
    const int m = minutes - day * 1440;
    QString t = QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
    if (day > 0) t += QStringLiteral(" +%1").arg(day);
    return t;
}

// Hours run on past a day and are not padded: 450 is "7:30" and 1505 is "25:05". Expects a span
// that is not negative.
QString duration(int minutes)
{
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString trimmed(std::string_view gb) { return fromGb(data::trimLeft(data::trimRight(gb))); }

QString station(const data::TimetableDb& db, int s) { return fromGb(journey::shownStationName(db, s)); }

QString amount(std::optional<double> v)
{
    if (!v) return QStringLiteral("－");
    // Whole sums show no decimals, others one: 128.0 becomes "128", 54.5 stays "54.5".
    return *v == static_cast<long long>(*v) ? QString::number(static_cast<long long>(*v)) : QString::number(*v, 'f', 1);
}

// The leg's fares by class, those it has.
QString fareSummary(const query::ResultRow& r)
{
    using fare::FareField;
    // The order here is the order on screen. The names are UTF-8 literals, the fare texts GB2312,
    // so the two are converted differently below.
    const std::pair<const char*, FareField> classes[] = {
        {"硬座", FareField::HardSeat},   {"软座", FareField::SoftSeat},    {"二等", FareField::SecondClass},
        {"一等", FareField::FirstClass}, {"硬卧", FareField::HardSleeper}, {"软卧", FareField::SoftSleeper}};
    QStringList parts;
    std::string scratch;
    for (const auto& [name, field] : classes) {
        const QString t = fromGb(fare::fareText(r.fares(), field, scratch));
        // A class without a fare may come back as an empty text or as a dash; both are left out.
        if (!t.isEmpty() && t != QStringLiteral("－")) parts << QString::fromUtf8(name) + QLatin1Char(' ') + t;
    }
    return parts.join(QStringLiteral("  "));
}

QSpinBox* spin(const char* name, int lo, int hi, int value, QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    // The range comes before the value: a new spin box ends at 99 and would cut a larger start
    // value down.
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

} // namespace

JourneyDialog::JourneyDialog(const data::TimetableDb& db, std::chrono::year_month_day date, std::vector<int> from,
                             std::vector<int> to, const QString& caption, QWidget* parent)
    : QDialog(parent), net_(db, date), from_(std::move(from)), to_(std::move(to))
{
    setWindowTitle(QStringLiteral("换乘方案 ") + caption);
    setWindowIcon(programIcon());
    resize(900, 560);

    auto* options = new QHBoxLayout;
    maxTransfers_ = spin(kMaxTransfers, 0, journey::kMaxTransfers, 2, this);
    minTransfer_ = spin(kMinTransfer, 0, 1440, 30, this);
    cityTransfer_ = spin(kCityTransfer, 0, 1440, 90, this);
    minTransfer_->setSuffix(QStringLiteral(" 分"));
    cityTransfer_->setSuffix(QStringLiteral(" 分"));
    after_ = new QTimeEdit(QTime(0, 0), this);
    after_->setObjectName(QLatin1String(kAfter));
    after_->setDisplayFormat(QStringLiteral("HH:mm"));
    // The first entry spells out the pair type so that the others can be plain braces.
    for (const auto& [label, widget] : {std::pair<QString, QWidget*>{QStringLiteral("出发不早于"), after_},
                                        {QStringLiteral("最多换乘"), maxTransfers_},
                                        {QStringLiteral("同站换乘至少"), minTransfer_},
                                        {QStringLiteral("同城换站至少"), cityTransfer_}}) {
        options->addWidget(new QLabel(label, this));
        options->addWidget(widget);
    }
    auto* again = new QPushButton(QStringLiteral("查询"), this);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in one of the input
    // fields would then press one. The close button is switched off for the same reason.
    again->setAutoDefault(false);
    connect(again, &QPushButton::clicked, this, &JourneyDialog::search);
    options->addWidget(again);
    options->addStretch();

    summary_ = new QLabel(this);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QLatin1String(kTree));
    tree_->setHeaderLabels({QStringLiteral("出发"), QStringLiteral("到达"), QStringLiteral("历时"),
                            QStringLiteral("换乘"), QStringLiteral("车次"), QStringLiteral("票价合计")});
    tree_->setRootIsDecorated(true);
    tree_->setAlternatingRowColors(true);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { openItem(item); });

    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("双击一段车次可看该车的经停站"), this));
    bottom->addStretch();
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(summary_);
    layout->addWidget(tree_, 1);
    layout->addLayout(bottom);
    // Comes last because it reads the input fields and fills the tree and the summary. The dialog
    // thus opens with the results for the default limits.
    search();
}

JourneyDialog::~JourneyDialog() = default;

void JourneyDialog::search()
{
    journey::PlanRequest r;
    r.from = from_;
    r.to = to_;
    // Minutes after midnight of the travel date: 06:30 is 390.
    r.after = after_->time().hour() * 60 + after_->time().minute();
    r.maxTransfers = maxTransfers_->value();
    r.minTransfer = minTransfer_->value();
    r.cityTransfer = cityTransfer_->value();
    journeys_ = journey::planJourneys(net_, r);
    // Refilled in the order of the journeys, so that one index serves both lists.
    rows_.clear();
    tree_->clear();
    const data::TimetableDb& db = net_.db();
    for (std::size_t i = 0; i < journeys_.size(); ++i) {
        const journey::Journey& j = journeys_[i];
        rows_.push_back(journey::journeyRows(net_, j));
        // Refers into the growing list, so it holds only until the next journey is added.
        const journey::JourneyRows& rows = rows_.back();
        QStringList trains;
        for (const query::ResultRow& leg : rows.legs) trains << trimmed(query::trimmedTrainNumber(leg));
        // Departing at minute 1380 and arriving at 1830 reads "23:00", "06:30 +1" and "7:30".
        auto* top = new QTreeWidgetItem(
            tree_, {clock(j.depart), clock(j.arrive), duration(j.arrive - j.depart),
                    j.changes() == 0 ? QStringLiteral("直达") : QStringLiteral("%1次").arg(j.changes()),
                    trains.join(QStringLiteral(" → ")), amount(rows.fareTotal)});
        top->setData(0, kJourneyRole, static_cast<int>(i));
        // Marks a line that is not a leg. It has to be set: a missing value would read back as 0,
        // the first leg.
        top->setData(0, kLegRole, -1);
        for (std::size_t l = 0; l < j.legs.size(); ++l) {
            const journey::Leg& leg = j.legs[l];
            const auto stops = net_.stopsOf(leg.trip);
            const journey::TripStop& a = stops[static_cast<std::size_t>(leg.fromPos)];
            const journey::TripStop& b = stops[static_cast<std::size_t>(leg.toPos)];
            const query::ResultRow& row = rows.legs[l];
            auto* item = new QTreeWidgetItem(top, {station(db, a.station) + QLatin1Char(' ') + clock(a.depart),
                                                   station(db, b.station) + QLatin1Char(' ') + clock(b.arrive),
                                                   duration(b.arrive - a.depart), QString(),
                                                   trimmed(query::trimmedTrainNumber(row)), fareSummary(row)});
            item->setData(0, kJourneyRole, static_cast<int>(i));
            item->setData(0, kLegRole, static_cast<int>(l));
            std::string scratch;
            item->setToolTip(4, fromGb(query::rowText(row, query::RowField::TrainClass, scratch)) +
                                    QStringLiteral("  ") + QString::number(row.distance) + QStringLiteral(" km"));
            // Change number l follows leg number l; the last leg has none after it. Three legs
            // with two changes give leg, change, leg, change, leg.
            if (l < rows.changes.size()) {
                const journey::JourneyChange& c = rows.changes[l];
                QString where = QStringLiteral("换乘 ") + station(db, c.atStation);
                // A second station is named only when the traveller has to go to another one.
                if (c.toStation != c.atStation)
                    where += QStringLiteral(" → ") + station(db, c.toStation) + QStringLiteral(" (换站)");
                auto* change =
                    new QTreeWidgetItem(top, {where, QString(), QStringLiteral("等候 ") + duration(c.minutes)});
                change->setData(0, kJourneyRole, static_cast<int>(i));
                change->setData(0, kLegRole, -1);
                change->setForeground(0, QColor(0x80, 0x80, 0x80));
                change->setForeground(2, QColor(0x80, 0x80, 0x80));
            }
        }
    }
    // Wide enough for the legs' lines too, which are folded when the list is filled.
    const QFontMetrics fm(tree_->font());
    const QString widest[] = {QStringLiteral("换乘 北京南 → 北京西 (换站)"), QStringLiteral("上海虹桥 06:30 +1"),
                              QStringLiteral("等候 10:00"), QStringLiteral("直达"),
                              QStringLiteral("G102 → G9 → G1371")};
    // The first column gets more room for the tree's indentation and fold arrows. The sixth, the
    // fares, is not set here.
    for (int c = 0; c < 5; ++c) tree_->setColumnWidth(c, fm.horizontalAdvance(widest[c]) + (c == 0 ? 40 : 16));
    summary_->setText(journeys_.empty() ? QStringLiteral("没有符合条件的换乘方案")
                                        : QStringLiteral("共 %1 个方案，按出发时间排列").arg(journeys_.size()));
}

void JourneyDialog::openItem(QTreeWidgetItem* item)
{
    if (!item) return;
    const int j = item->data(0, kJourneyRole).toInt();
    const int l = item->data(0, kLegRole).toInt();
    // Journey and change lines carry leg -1 and open nothing.
    if (l < 0 || j < 0 || static_cast<std::size_t>(j) >= journeys_.size()) return;
    const std::optional<query::TrainDetail> detail =
        journey::legDetail(net_, journeys_[static_cast<std::size_t>(j)], static_cast<std::size_t>(l));
    if (!detail) return;
    // Declared outside the call below because the class text may lie in it and must last until the
    // detail dialog closes.
    std::string scratch;
    const query::ResultRow& row = rows_[static_cast<std::size_t>(j)].legs[static_cast<std::size_t>(l)];
    showTrainDetail(*detail, query::rowText(row, query::RowField::TrainClass, scratch));
}

void JourneyDialog::showTrainDetail(const query::TrainDetail& detail, std::string_view trainClass)
{
    TrainDetailDialog dialog(detail, this, trainClass);
    // Blocks until the user closes the dialog, so the caller's detail and class text need to live
    // only for this call.
    dialog.exec();
}

} // namespace mocheng::ui
