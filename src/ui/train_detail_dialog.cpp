/*
 * Builds the whole window in the constructor from one train's details. The same `detail` feeds two
 * views: fillDetailTable turns it into table_, which the list shows, and trainDiagram turns it
 * into the picture beside the list, which the export button saves. list_ works on table_ itself,
 * so the table has to outlive it, and the destructor sees to that.
 */
#include "ui/train_detail_dialog.h"

#include "ui/controls/bitmap_store.h"
#include "ui/controls/gradient_button.h"
#include "ui/controls/result_list_view.h"
#include "ui/diagram_view.h"
#include "ui/dialog_units.h"
#include "ui/fonts.h"
#include "ui/gb_text.h"

namespace mocheng::ui {

namespace {

constexpr QRect kDialog = dluRect(0, 0, 248, 235);
constexpr QRect kListRect = dluRect(0, 0, 247, 207);
constexpr QRect kPrintRect = dluRect(56, 213, 52, 16);
constexpr QRect kCloseRect = dluRect(140, 213, 52, 16);
// The diagram of the run to the right of the list, as high as it, with its export button
// in the row of the other buttons.
constexpr QRect kDiagramRect = dluRect(250, 0, 360, 207);
// Starts at 538 units and ends at 610, so its right edge meets the diagram's.
constexpr QRect kExportRect = dluRect(250 + 360 - 72, 213, 72, 16);
// QRect::right() is x + width - 1, hence the + 1 before the two units of margin. The width comes
// from the diagram, not from kDialog, which gives only the height.
constexpr QSize kWindowSize(kDiagramRect.right() + 1 + dluX(2), kDialog.height());

} // namespace

TrainDetailDialog::TrainDetailDialog(const query::TrainDetail& detail, QWidget* parent, std::string_view trainClass)
    : QDialog(parent), list_(nullptr), diagram_(nullptr)
{
    setObjectName(QString::number(138));
    setWindowTitle(fromGb(detail.title()));
    setWindowIcon(programIcon());
    setFixedSize(kWindowSize);

    table_.setDefaultColours(query::rgb(0, 0, 0), kListBackground);
    query::fillDetailTable(detail, table_);

    list_ = new ResultListView(table_, this);
    list_->setObjectName(QString::number(kList));
    list_->setGeometry(kListRect);
    list_->setListFont(arialFont(14));
    list_->setRowHeight(18);
    list_->setListBackground(toQColor(kListBackground));
    // The table was filled above, before the list existed, so the list is told to take up the rows
    // now.
    list_->reload();

    diagram_ = new DiagramView(diagram::trainDiagram(detail, trainClass), this);
    diagram_->setGeometry(kDiagramRect);
    auto* exportDiagram = new GradientButton(QStringLiteral("导出运行图..."), this);
    exportDiagram->setObjectName(QLatin1String(kExportDiagramButton));
    exportDiagram->setGeometry(kExportRect);
    // Push buttons in a QDialog are auto-default, and a focused one would take Enter for itself.
    // With this off on each button, Enter stays with the close button.
    exportDiagram->setAutoDefault(false);
    connect(exportDiagram, &QPushButton::clicked, diagram_, &DiagramView::exportImage);

    auto* print = new GradientButton(QStringLiteral("打印(F9)"), this);
    print->setObjectName(QString::number(kPrintButton));
    print->setGeometry(kPrintRect);
    print->setAutoDefault(false);
    print->setEnabled(false);

    auto* close = new GradientButton(QStringLiteral("关闭"), this);
    close->setObjectName(QString::number(kCloseButton));
    close->setGeometry(kCloseRect);
    close->setAutoDefault(false);
    close->setDefault(true); // control 1 is the dialog's OK: Enter closes it
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    close->setFocus();
}

TrainDetailDialog::~TrainDetailDialog()
{
    // The list shows table_, a member that goes before the dialog's children.
    delete list_;
}

} // namespace mocheng::ui
