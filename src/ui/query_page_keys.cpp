// Keys of the query page: F2 to F9 from any of its controls (the result list and the
// station boxes' drop-downs included), and Enter routed by the control that has the focus.
// Enter never reaches the main window, so it never closes anything.

#include "ui/query_page.h"

#include "update/net/update_controller.h"

#include "ui/controls/result_list_view.h"
#include "ui/query_core.h"
#include "ui/query_page_ids.h"
#include "ui/station_combo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace mocheng::ui {

bool QueryPage::isPageKeyReceiver(const QObject* receiver) const
{
    if (!receiver || !receiver->isWidgetType()) return false;
    const auto* widget = static_cast<const QWidget*>(receiver);
    if (widget == this || isAncestorOf(widget)) return true;
    for (const StationCombo* box : {departureBox_, arrivalBox_, stationBox_})
        if (box->ownsKeyReceiver(widget)) return true;
    return false;
}

bool QueryPage::eventFilter(QObject* watched, QEvent* event)
{
    // A check still waiting for the network must not hold the closing window open.
    if (event->type() == QEvent::Close && watched == window() && update_) update_->shutDown();
    if (watched == trainNumberEdit_ && event->type() == QEvent::FocusIn) {
        // Focus in the train number box selects its whole text, after the click that
        // brought it there has placed the caret.
        QTimer::singleShot(0, trainNumberEdit_, &QLineEdit::selectAll);
        return false;
    }
    if (event->type() != QEvent::KeyPress || !isPageKeyReceiver(watched)) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (handleFunctionKey(key->key())) return true;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        handleEnter(watched);
        return true;
    }
    return false;
}

bool QueryPage::handleFunctionKey(int key)
{
    auto focus = [this](QWidget* w) {
        for (StationCombo* box : {departureBox_, arrivalBox_, stationBox_}) box->closeDropDown();
        w->setFocus(Qt::ShortcutFocusReason);
    };
    auto command = [this](int id) {
        for (StationCombo* box : {departureBox_, arrivalBox_, stationBox_}) box->closeDropDown();
        runCommand(id);
    };
    switch (key) {
    case Qt::Key_F2: focus(departureBox_); return true;
    case Qt::Key_F3: focus(arrivalBox_); return true;
    case Qt::Key_F4: command(page::kStationQuery); return true;
    case Qt::Key_F5: command(page::kReverseQuery); return true;
    case Qt::Key_F6: focus(trainNumberEdit_); return true;
    case Qt::Key_F7: command(page::kTrainNumberQuery); return true;
    case Qt::Key_F8: command(page::kTrainWithStations); return true;
    case Qt::Key_F9: command(page::kAllFares); return true;
    case Qt::Key_F10: command(page::kJourneys); return true;
    default: return false;
    }
}

void QueryPage::handleEnter(const QObject* receiver)
{
    if (departureBox_->ownsKeyReceiver(receiver)) {
        departureBox_->takeEntryForEnter();
        departureBox_->closeDropDown();
        readInput(query::Input::Departure);
        arrivalBox_->setFocus(Qt::TabFocusReason);
    } else if (arrivalBox_->ownsKeyReceiver(receiver)) {
        enterInStationBox(*arrivalBox_, page::kStationQuery);
    } else if (stationBox_->ownsKeyReceiver(receiver)) {
        enterInStationBox(*stationBox_, page::kStationTimetable);
    } else if (receiver == trainNumberEdit_) {
        using query::QueryMode;
        const QueryMode mode = session_->mode();
        runCommand(mode == QueryMode::TrainBetweenStations ? page::kTrainWithStations
                   : mode == QueryMode::AllFares           ? page::kAllFares
                                                           : page::kTrainNumberQuery);
        trainNumberEdit_->selectAll();
    }
    // Anywhere else Enter does nothing.
}

void QueryPage::enterInStationBox(StationCombo& box, int command)
{
    box.takeEntryForEnter();
    box.closeDropDown();
    runCommand(command);
}

} // namespace mocheng::ui
