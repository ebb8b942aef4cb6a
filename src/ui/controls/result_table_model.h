#pragma once
// The Qt model of a core ResultTable: texts, per-cell colours by role, centred texts and
// the column titles. The table stays the core's; the owner calls reload() after every
// change of it, and header clicks sort through the core's typed comparator.

#include "query/result_table.h"

#include <QAbstractTableModel>
#include <QColor>

namespace mocheng::ui {

// A platform colour value 0x00BBGGRR.
QColor toQColor(query::Colour colour);
query::Colour fromQColor(const QColor& colour);

class ResultTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultTableModel(query::ResultTable& table, QObject* parent = nullptr);

    query::ResultTable& table() { return table_; }
    const query::ResultTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The table changed behind the model (a search, a refresh).
    void reload();
    // A click on a column title: sorts unless the table has sorting switched off.
    bool clickHeader(int column);

private:
    query::ResultTable& table_;
};

} // namespace mocheng::ui
