/*
 * Serves a core result table to Qt views without keeping a copy: each request for a cell or a
 * title reads the table at that moment and converts its text or colour. Views learn of changes
 * through a model reset, which reload and clickHeader send.
 */
#include "ui/controls/result_table_model.h"

#include "ui/gb_text.h"

namespace mocheng::ui {

QColor toQColor(query::Colour colour)
{
    const auto c = static_cast<std::uint32_t>(colour);
    // Red sits in the low byte: 0x00FF8000 becomes red 0, green 128, blue 255.
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

query::Colour fromQColor(const QColor& colour) { return query::rgb(colour.red(), colour.green(), colour.blue()); }

ResultTableModel::ResultTableModel(query::ResultTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table)
{
}

// A valid parent is a cell, and cells of a flat table have no children.
int ResultTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.rowCount(); }

int ResultTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.columnCount();
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int item = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return fromGb(table_.text(item, column));
    case Qt::ForegroundRole: return toQColor(table_.textColour(item, column));
    case Qt::BackgroundRole: return toQColor(table_.backColour(item, column));
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default: return {};
    }
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= table_.columnCount()) return {};
    if (role == Qt::DisplayRole) return fromGb(table_.columns()[static_cast<std::size_t>(section)].name);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

void ResultTableModel::reload()
{
    // The table has already changed by now; the empty reset makes views drop their indexes and
    // read again.
    beginResetModel();
    endResetModel();
}

bool ResultTableModel::clickHeader(int column)
{
    // The core reorders its items; the selection does not follow them.
    beginResetModel();
    const bool sorted = table_.clickHeader(column);
    endResetModel();
    return sorted;
}

} // namespace mocheng::ui
