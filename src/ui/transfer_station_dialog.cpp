/*
 * Lets the user pick a transfer station and leaves the result in the caller's TransferHandover,
 * which is held by reference and has to outlive the dialog. The constructor fills table_ with the
 * candidates for that handover and shows it in the list. Whatever the user clicks or types ends up
 * as text in the station box, and accept() reads only that box. Both ways of closing write the
 * handover: accept() the station, reject() an empty string. An application-wide event filter keeps
 * Enter from closing the dialog.
 */
#include "ui/transfer_station_dialog.h"

#include "ui/controls/bitmap_store.h"
#include "ui/controls/gradient_button.h"
#include "ui/controls/result_list_view.h"
#include "ui/dialog_units.h"
#include "ui/fonts.h"
#include "ui/gb_text.h"
#include "ui/query_core.h"
#include "ui/station_combo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace mocheng::ui {

namespace {

constexpr QRect kDialog = dluRect(0, 0, 236, 199);
constexpr QRect kFirstText = dluRect(6, 4, 226, 10);
constexpr QRect kSecondText = dluRect(6, 15, 226, 10);
constexpr QRect kListRect = dluRect(0, 27, 235, 138);
constexpr QRect kBoxLabel = dluRect(8, 175, 28, 10);
constexpr QRect kBoxRect = dluRect(36, 173, 58, 14);
constexpr QRect kOkRect = dluRect(112, 172, 52, 16);
constexpr QRect kCancelRect = dluRect(174, 172, 52, 16);

QLabel* staticText(const QString& text, const QRect& rect, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    return label;
}

// The control number becomes the object name as decimal text, so kCancelButton is found as "2".
// The parent owns the button.
GradientButton* button(const QString& text, int id, const QRect& rect, QWidget* parent)
{
    auto* b = new GradientButton(text, parent);
    b->setObjectName(QString::number(id));
    b->setGeometry(rect);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TransferStationDialog::TransferStationDialog(const data::TimetableDb& db, query::TransferHandover& handover,
                                             QWidget* parent)
    : QDialog(parent), handover_(handover), list_(nullptr), combo_(nullptr)
{
    setObjectName(QString::number(164));
    setWindowTitle(QStringLiteral("中转车站选择"));
    setWindowIcon(programIcon());
    setFixedSize(kDialog.size());

    staticText(QStringLiteral("两站之间无直达列车,需要中转,请选择中转站"), kFirstText, this);
    staticText(QStringLiteral("单击标题可按相关内容排序,选中中转站后蓝色车次表示中转"), kSecondText, this);

    table_.setDefaultColours(query::rgb(0, 0, 0), kListBackground);
    query::fillTransferTable(db, handover_, table_);
    list_ = new ResultListView(table_, this);
    list_->setObjectName(QString::number(kList));
    list_->setGeometry(kListRect);
    list_->setListFont(arialFont(14));
    list_->setRowHeight(18);
    list_->setListBackground(toQColor(kListBackground));
    list_->reload();
    connect(list_, &ResultListView::itemClicked, this, &TransferStationDialog::takeItem);
    // A double click on no row gives a negative item and must not close the dialog. The name goes
    // into the box first, because accept() reads the station from there.
    connect(list_, &ResultListView::itemDoubleClicked, this, [this](int item) {
        if (item < 0) return;
        takeItem(item);
        accept();
    });

    staticText(QStringLiteral("中转站"), kBoxLabel, this);
    combo_ = new StationCombo(db, query::StationBox::TransferStation, this);
    combo_->setObjectName(QString::number(kStationBox));
    combo_->setGeometry(kBoxRect);

    auto* ok = button(QStringLiteral("确定"), kOkButton, kOkRect, this);
    auto* cancel = button(QStringLiteral("放弃"), kCancelButton, kCancelRect, this);
    connect(ok, &QPushButton::clicked, this, &TransferStationDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &TransferStationDialog::reject);

    // Enter is seen before any control of the dialog (or the box's drop-down) acts on it.
    qApp->installEventFilter(this);
    combo_->setFocus();
}

QString TransferStationDialog::chosenText() const { return combo_->currentText(); }

// Copies a candidate's name into the box, where it counts just like a typed one. An item outside
// the table leaves the box as it is.
void TransferStationDialog::takeItem(int item)
{
    if (item < 0 || item >= table_.rowCount()) return;
    // The first column is two blanks and the station's name.
    const QString name = fromGb(table_.text(item, 0)).trimmed();
    combo_->lineEdit()->setText(name);
}

// When toGb gives no value for the text, the handover gets an empty station, the same result as a
// cancel.
void TransferStationDialog::accept()
{
    // A stray blank around a typed name is not part of it.
    const std::optional<std::string> station = toGb(chosenText().trimmed());
    handover_.transferStation = station ? *station : std::string();
    QDialog::accept();
}

// Escape and the window's close button also end up here through QDialog, so an earlier station in
// the handover does not survive them.
void TransferStationDialog::reject()
{
    handover_.transferStation.clear();
    QDialog::reject();
}

// The filter sees the events of the whole application, so those of other windows have to be told
// apart. isAncestorOf stops at window borders and would miss a drop-down that is a window of its
// own, which is why the box is asked as well. The widget type check makes the cast valid.
bool TransferStationDialog::isOwnKeyReceiver(const QObject* receiver) const
{
    if (!receiver || !receiver->isWidgetType()) return false;
    const auto* widget = static_cast<const QWidget*>(receiver);
    return widget == this || isAncestorOf(widget) || combo_->ownsKeyReceiver(widget);
}

// Swallows both Enter keys for the dialog's widgets, buttons included, and passes everything else
// on. Inside the box, Enter first takes the entry and then closes the drop-down. The test uses
// combo_, so the filter is installed only once the box exists.
bool TransferStationDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !isOwnKeyReceiver(watched)) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return QDialog::eventFilter(watched, event);
    if (combo_->ownsKeyReceiver(watched)) {
        combo_->takeEntryForEnter();
        combo_->closeDropDown();
    }
    return true;
}

TransferStationDialog::~TransferStationDialog()
{
    // The list shows table_, a member that goes before the dialog's children.
    delete list_;
}

} // namespace mocheng::ui
