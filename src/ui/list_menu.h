#pragma once
// The result list's context menu: 添加到日历 writes the ride of the row under the mouse
// (or the selected one) into an iCalendar file; 列车运行图 shows the timetable graph of
// every listed train of a station-to-station result.

#include "diagram/diagram_geometry.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <filesystem>
#include <functional>

class QMenu;

namespace mocheng::ui {

class QueryPage;

class ListMenu : public QObject {
    Q_OBJECT
public:
    explicit ListMenu(QueryPage& page);

    // The menu for list item `item` (-1: none under the mouse).
    QMenu* buildMenu(int item);

    // 添加到日历 for list item `item`; false when nothing was written.
    bool addToCalendar(int item);
    // 列车运行图 of the list as it is.
    void showListDiagram();

    // Seams for tests: the save dialog (empty: cancelled), the message box, the window.
    std::function<QString(const QString& suggestedPath)> askSavePath;
    std::function<void(const QString& text)> inform;
    std::function<void(const diagram::Diagram& diagram)> showDiagram;
    // Where the calendar writer's module is loaded from (the program's module directory).
    std::filesystem::path moduleDir;

private:
    void showMenu(const QPoint& at);
    QueryPage& page_;
};

} // namespace mocheng::ui
