#pragma once
// The transfer station dialog (dialog 164): the candidates of the transfer search with
// their distances and train counts, sortable by a click on a title, and a station box
// with suggestions. A click on a candidate puts it into the box, a double click takes it
// at once; OK hands the box's station back through the TransferHandover, cancel an
// empty one. Enter never ends the dialog.

#include "data/timetable_db.h"
#include "query/result_table.h"
#include "query/transfer_handover.h"

#include <QDialog>

namespace mocheng::ui {

class ResultListView;
class StationCombo;

class TransferStationDialog : public QDialog {
    Q_OBJECT
public:
    TransferStationDialog(const data::TimetableDb& db, query::TransferHandover& handover, QWidget* parent = nullptr);
    ~TransferStationDialog() override;

    ResultListView& list() { return *list_; }
    StationCombo& stationBox() { return *combo_; }
    // The station as the box holds it (chosenText).
    QString chosenText() const;

    void accept() override;
    void reject() override;

    static constexpr int kList = 1027;
    static constexpr int kStationBox = 1026;
    static constexpr int kOkButton = 1;
    static constexpr int kCancelButton = 2;
    static constexpr query::Colour kListBackground = 0xfff7f7;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeItem(int item);
    bool isOwnKeyReceiver(const QObject* receiver) const;

    query::TransferHandover& handover_;
    query::ResultTable table_;
    ResultListView* list_;
    StationCombo* combo_;
};

} // namespace mocheng::ui
