#include "ui/controls/result_list_view.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace mocheng::ui {

namespace {

// Paints a cell by hand: its own background filled, its text on
// one line, centred, in its own colour; a selected row in the selection colours.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The columns are as narrow as their fixed widths: a text a little too wide is
    // drawn a little smaller, one far too wide shows its start and an ellipsis (the
    // tooltip has all of it), rather than losing both ends.
    static void drawFitted(QPainter& painter, const QRect& box, const QFont& font, const QString& label)
    {
        QFont chosen = font;
        QString shown = label;
        if (QFontMetrics(font).horizontalAdvance(label) > box.width()) {
            // Blanks around a text only pad it; they go first.
            shown = label.trimmed();
            const int fullSize = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
            for (int size = fullSize; size * 100 >= fullSize * 85; --size) {
                QFont smaller = font;
                smaller.setPixelSize(size);
                if (QFontMetrics(smaller).horizontalAdvance(shown) <= box.width()) {
                    chosen = smaller;
                    break;
                }
            }
        }
        painter.setFont(chosen);
        shown = QFontMetrics(chosen).elidedText(shown, Qt::ElideRight, box.width());
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette& palette = option.palette;
        const QColor back = selected ? palette.color(QPalette::Active, QPalette::Highlight)
                                     : index.data(Qt::BackgroundRole).value<QColor>();
        const QColor text = selected ? palette.color(QPalette::Active, QPalette::HighlightedText)
                                     : index.data(Qt::ForegroundRole).value<QColor>();
        painter->save();
        painter->fillRect(option.rect, back);
        const QString label = index.data(Qt::DisplayRole).toString();
        if (!label.isEmpty()) {
            painter->setPen(text);
            painter->setClipRect(option.rect);
            drawFitted(*painter, option.rect, option.font, label);
        }
        painter->restore();
    }
};

} // namespace

ResultListView::ResultListView(query::ResultTable& table, QWidget* parent)
    : QTableView(parent), model_(new ResultTableModel(table, this))
{
    // Hidden while the view is set up: each step would measure every column title again,
    // in a font the caller is about to replace.
    horizontalHeader()->hide();
    setModel(model_);
    setItemDelegate(new CellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTabKeyNavigation(false);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);

    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);
    header->setDefaultAlignment(Qt::AlignCenter);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        if (model_->clickHeader(column)) applyColumns();
    });

    setRowHeight(rowHeight_);
    applyColumns();
    horizontalHeader()->show();
}

void ResultListView::applyColumns()
{
    const auto& columns = table().columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const int width = columns[static_cast<std::size_t>(c)].width;
        setColumnHidden(c, width <= 0);
        if (width > 0) setColumnWidth(c, width);
    }
}

void ResultListView::reload()
{
    model_->reload();
    applyColumns();
}

void ResultListView::setRowHeight(int pixels)
{
    rowHeight_ = pixels;
    verticalHeader()->setDefaultSectionSize(pixels);
}

void ResultListView::setListFont(const QFont& font)
{
    // The column titles take the list's font as well, as the platform's list does.
    setFont(font);
    horizontalHeader()->setFont(font);
}

void ResultListView::setListBackground(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
}

int ResultListView::itemAt(const QPoint& viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    return index.isValid() ? index.row() : -1;
}

int ResultListView::selectedItem() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList{};
    return rows.isEmpty() ? -1 : rows.front().row();
}

QList<int> ResultListView::separatorPositions() const
{
    QList<int> xs;
    const int right = viewport()->width();
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (isColumnHidden(c)) continue;
        const int x = columnViewportPosition(c) + columnWidth(c) - 2;
        if (x >= right) break;
        if (x >= 0) xs.push_back(x);
    }
    return xs;
}

void ResultListView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // Dotted lines in the selection's text colour one pixel inside each column's right
    // edge, from the titles down to the bottom of the list.
    QPainter painter(viewport());
    QPen pen(palette().color(QPalette::Active, QPalette::HighlightedText));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    const int bottom = viewport()->height();
    for (int x : separatorPositions()) painter.drawLine(x, 0, x, bottom);
}

void ResultListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) emit itemClicked(itemAt(event->position().toPoint()));
}

void ResultListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit itemDoubleClicked(itemAt(event->position().toPoint()));
}

} // namespace mocheng::ui
