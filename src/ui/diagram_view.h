#pragma once
// A train diagram on screen: the shared renderer scaled to the widget, and its export as
// a PNG or SVG picture (from the context menu, or a button of the window around it).

#include "diagram/diagram_geometry.h"

#include <QDialog>
#include <QWidget>

#include <filesystem>
#include <functional>

namespace mocheng::ui {

class DiagramView : public QWidget {
    Q_OBJECT
public:
    explicit DiagramView(diagram::Diagram diagram, QWidget* parent = nullptr);

    const diagram::Diagram& diagram() const { return diagram_; }
    QSize sizeHint() const override;

    // Asks where to save (PNG or SVG by the name's suffix) and writes the picture at the
    // diagram's own size; tells the user where it went or why not.
    void exportImage();
    // A name for the picture: the train number, or the two stations of a list.
    QString suggestedFileName() const;

    // Seams for tests: the save dialog (empty: cancelled) and the message box.
    std::function<QString(const QString& suggestedPath)> askSavePath;
    std::function<void(const QString& text)> inform;
    // Where the module that writes the files is loaded from (the program's module directory).
    std::filesystem::path moduleDir;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    diagram::Diagram diagram_;
};

// The timetable graph of a result list in a window of its own, scrolled when it is larger
// than the screen.
class DiagramWindow : public QDialog {
    Q_OBJECT
public:
    explicit DiagramWindow(diagram::Diagram diagram, QWidget* parent = nullptr);
    DiagramView& view() { return *view_; }

private:
    DiagramView* view_;
};

} // namespace mocheng::ui
