#pragma once
// The report list of every table of the program (the query results, the train detail
// stops, the transfer candidates): a QTableView over a core ResultTable with the
// program's own look. Every cell is filled with its own background and drawn centred in its
// own text colour, a selected row in the selection colours across all its cells; the
// column widths are fixed (no resize drag, no double-click autosize), width 0 columns
// are hidden, dotted separators run down the columns, and a click on a column title
// sorts through the core's comparator (unless the table has sorting switched off).

#include "ui/controls/result_table_model.h"

#include <QTableView>

namespace mocheng::ui {

class ResultListView : public QTableView {
    Q_OBJECT
public:
    ResultListView(query::ResultTable& table, QWidget* parent = nullptr);

    ResultTableModel& resultModel() { return *model_; }
    query::ResultTable& table() { return model_->table(); }

    // After the table's columns were declared: widths, hidden columns.
    void applyColumns();
    // The table's items changed.
    void reload();

    void setRowHeight(int pixels);
    int rowHeight() const { return rowHeight_; }
    // The font of the rows and the column titles.
    void setListFont(const QFont& font);
    // Background of the area below the last row.
    void setListBackground(const QColor& colour);

    // The item index at a viewport position, -1 where there is none.
    int itemAt(const QPoint& viewportPos) const;
    // The selected item, -1 for none.
    int selectedItem() const;

    // x positions (viewport) of the dotted separators that painting draws.
    QList<int> separatorPositions() const;

signals:
    // A click and a double click on the list with the item hit (-1: none).
    void itemClicked(int item);
    void itemDoubleClicked(int item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ResultTableModel* model_;
    int rowHeight_ = 23;
};

} // namespace mocheng::ui
