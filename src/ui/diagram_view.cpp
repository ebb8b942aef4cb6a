/*
 * Shows a train diagram and saves it as a picture. Painting calls the linked renderer directly,
 * while exporting goes through a separately loaded module, so a missing module stops only the
 * export. The context menu and the window's button both end in DiagramView::exportImage, which
 * reaches the user through the replaceable askSavePath and inform callbacks. DiagramWindow wraps
 * the view in a scroll area and keeps it at the diagram's preferred size.
 */
#include "ui/diagram_view.h"

#include "diagram/render/diagram_module.h"
#include "diagram/render/diagram_renderer.h"
#include "paths/module_loader.h"
#include "ui/controls/bitmap_store.h"
#include "ui/controls/gradient_button.h"
#include "ui/export_location.h"
#include "ui/gb_text.h"
#include "ui/program_modules.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mocheng::ui {

DiagramView::DiagramView(diagram::Diagram diagram, QWidget* parent)
    : QWidget(parent), moduleDir(programModuleDir()), diagram_(std::move(diagram))
{
    setObjectName(QStringLiteral("diagramView"));
    setToolTip(QStringLiteral("右键可导出为PNG或SVG图片"));
    // Inside the lambda the free function needs its ui:: prefix, because the member of the same
    // name hides it. The variable chosen both preselects the PNG type and receives the user's
    // choice.
    askSavePath = [this](const QString& suggested) {
        const QString png = QStringLiteral("PNG图片 (*.png)"), svg = QStringLiteral("SVG图片 (*.svg)");
        QString chosen = png;
        QString path =
            ui::askSavePath(this, QStringLiteral("导出运行图"), suggested, png + QStringLiteral(";;") + svg, &chosen);
        // A name typed without a suffix takes the one of the chosen type.
        const QString suffix = QFileInfo(path).suffix().toLower();
        // An empty path means cancelled and must stay empty for exportImage to notice. Any other
        // suffix counts as part of the name: "run.v2" becomes "run.v2.png".
        if (!path.isEmpty() && suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
            path += chosen == svg ? QStringLiteral(".svg") : QStringLiteral(".png");
        return path;
    };
    inform = [this](const QString& text) { QMessageBox::information(this, QStringLiteral("提示"), text); };
}

QSize DiagramView::sizeHint() const { return diagram::preferredSize(diagram_); }

QString DiagramView::suggestedFileName() const
{
    QString name;
    // A single train gives its number as the name; the check for runs keeps front() off an empty
    // list.
    if (diagram_.oneTrain && !diagram_.runs.empty()) {
        name = fromGb(diagram_.runs.front().trainNumber) + QStringLiteral("运行图");
    } else {
        name = fromGb(diagram_.title);
        name.replace(QStringLiteral("→"), QStringLiteral("-")).replace(QLatin1Char(' '), QLatin1Char('_'));
    }
    // A slash would be taken for a folder: the number "K1/K2" has to become "K1_K2".
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return (name.isEmpty() ? QStringLiteral("运行图") : name) + QStringLiteral(".png");
}

void DiagramView::exportImage()
{
    // The files are written by the diagram module (with Qt Svg), loaded the first
    // time, before the user is asked for a file it could not write.
    const paths::ModuleEntry module = paths::loadModuleEntry(moduleDir, diagram::kModuleFile, diagram::kModuleEntry);
    if (!module.function) {
        inform(QStringLiteral("运行图保存失败：%1").arg(QString::fromStdString(module.error)));
        return;
    }
    // This calls the member callback, not the free function.
    QString path = askSavePath(proposedSavePath(this, suggestedFileName()));
    if (path.isEmpty()) return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The default callback already adds a suffix, but a replacement may not, and the suffix
    // selects the format.
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg")) path += QStringLiteral(".png");
    // The folder is remembered before writing, so it is kept even if the export then fails.
    // Outside a query page there is nothing to remember it in.
    if (ExportLocation* location = exportLocationOf(this)) location->remember(path);
    const std::string utf8 = path.toStdString();
    std::string error;
    diagram::DiagramFileRequest request;
    // The request points at diagram_ and error, which both outlive the call.
    request.diagram = &diagram_;
    request.path = utf8;
    request.error = &error;
    // The loader returns an untyped function, so this cast must match the module's real entry
    // signature. Zero means success.
    const bool written = reinterpret_cast<diagram::DiagramFileEntry>(module.function)(&request) == 0;
    inform(written ? QStringLiteral("运行图已保存：%1").arg(QDir::toNativeSeparators(path))
                   : QStringLiteral("运行图保存失败：%1").arg(QDir::toNativeSeparators(path)));
}

void DiagramView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    diagram::paintDiagram(painter, diagram_, QRectF(rect()));
}

void DiagramView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("导出图片(PNG/SVG)..."), this, [this] { exportImage(); });
    menu.exec(event->globalPos());
}

DiagramWindow::DiagramWindow(diagram::Diagram diagram, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("diagramWindow"));
    // The title has to be read here, before the diagram is moved into the view.
    setWindowTitle(QStringLiteral("列车运行图 ") + fromGb(diagram.title));
    setWindowIcon(programIcon());
    view_ = new DiagramView(std::move(diagram));
    // A fixed size makes the scroll area scroll instead of squeezing the picture. setWidget below
    // also takes ownership of the view, which is created without a parent.
    view_->setFixedSize(view_->sizeHint());

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(view_);
    scroll->setAlignment(Qt::AlignCenter);

    auto* save = new GradientButton(QStringLiteral("导出图片..."), this);
    save->setObjectName(QStringLiteral("exportDiagram"));
    // With autoDefault on, this button could take the Enter key from the close button when
    // focused.
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, view_, &DiagramView::exportImage);
    auto* close = new GradientButton(QStringLiteral("关闭"), this);
    close->setObjectName(QString::number(1));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addLayout(buttons);

    // As large as the picture, within most of the screen.
    QSize size = view_->sizeHint() + QSize(40, 70);
    // Width and height are limited separately: a 2000 × 800 picture asks for 2040 × 870, and an
    // available area of 1920 × 1080 allows 1728 × 972, giving 1728 × 870.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
}

} // namespace mocheng::ui
