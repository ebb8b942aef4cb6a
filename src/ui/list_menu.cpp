/*
 * Builds the result list's context menu and carries out its two actions. A right click goes from
 * showMenu to buildMenu, whose entries call addToCalendar or showListDiagram; both read the query
 * page's session as it stands when they run. Save dialog, message box and diagram window are
 * reached through replaceable function members, which the constructor fills with the real ones.
 * The calendar file itself is written by a separately loaded module.
 */
#include "ui/list_menu.h"

#include "ics/ics_module.h"
#include "ics/ride_calendar.h"
#include "paths/module_loader.h"
#include "query/query_session.h"
#include "ui/controls/result_list_view.h"
#include "ui/diagram_view.h"
#include "ui/export_location.h"
#include "ui/program_modules.h"
#include "ui/query_page.h"

#include <QDir>
#include <QMenu>
#include <QMessageBox>

#include <ctime>

namespace mocheng::ui {

namespace {

// The graph is drawn for the trains between two stations (查询, 反向, 结合站名).
bool graphable(const query::QuerySession& s)
{
    return (s.mode() == query::QueryMode::StationToStation ||
            s.mode() == query::QueryMode::TrainBetweenStations) &&
           s.table().rowCount() > 0;
}

} // namespace

ListMenu::ListMenu(QueryPage& page) : QObject(&page), moduleDir(programModuleDir()), page_(page)
{
    setObjectName(QStringLiteral("listMenu"));
    askSavePath = [this](const QString& suggested) {
        return ui::askSavePath(&page_, QStringLiteral("添加到日历"), suggested,
                               QStringLiteral("iCalendar日历文件 (*.ics)"));
    };
    inform = [this](const QString& text) { QMessageBox::information(&page_, QStringLiteral("提示"), text); };
    showDiagram = [this](const diagram::Diagram& d) {
        // The window can live on the stack because exec() blocks until it closes, which also keeps
        // the caller's temporary diagram alive long enough.
        DiagramWindow window(d, &page_);
        window.exec();
    };
    ResultListView& list = page_.resultList();
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&list, &QWidget::customContextMenuRequested, this, &ListMenu::showMenu);
}

QMenu* ListMenu::buildMenu(int item)
{
    const query::QuerySession& s = page_.session();
    // With 5 listed rows, both -1 and 5 fall back to the selected item. The result is
    // range-checked again below, since the selection may give no usable item either.
    if (item < 0 || item >= s.table().rowCount()) item = page_.resultList().selectedItem();
    auto* menu = new QMenu(&page_.resultList());
    QAction* calendar = menu->addAction(QStringLiteral("添加到日历..."), this, [this, item] { addToCalendar(item); });
    calendar->setEnabled(item >= 0 && item < s.table().rowCount());
    QAction* graph = menu->addAction(QStringLiteral("列车运行图..."), this, [this] { showListDiagram(); });
    graph->setEnabled(graphable(s));
    return menu;
}

void ListMenu::showMenu(const QPoint& at)
{
    ResultListView& list = page_.resultList();
    const QModelIndex index = list.indexAt(at);
    QMenu* menu = buildMenu(index.isValid() ? index.row() : -1);
    // popup() returns at once, so the menu must outlive showMenu and deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(list.viewport()->mapToGlobal(at));
}

bool ListMenu::addToCalendar(int item)
{
    const query::QuerySession& s = page_.session();
    // A list item is a position in the shown table; rowIndexOf turns it into an index into the
    // session's rows, whose last valid value is lastRowIndex().
    const int rowIndex = s.table().rowIndexOf(item);
    if (rowIndex < 0 || rowIndex > s.rows().lastRowIndex()) return false;
    const query::ResultRow& row = s.rows().row(rowIndex);
    // The writer (with libical) is loaded the first time it is needed, before the user
    // is asked for a file it could not write.
    const paths::ModuleEntry module = paths::loadModuleEntry(moduleDir, ics::kModuleFile, ics::kModuleEntry);
    if (!module.function) {
        inform(QStringLiteral("无法添加到日历：%1").arg(QString::fromStdString(module.error)));
        return false;
    }
    const QString name = QString::fromStdString(ics::rideFileName(row));
    QString path = askSavePath(page_.exportLocation().proposedPath(name));
    if (path.isEmpty()) return false;
    // "ride" becomes "ride.ics", while "ride.ICS" stays as typed.
    if (!path.endsWith(QStringLiteral(".ics"), Qt::CaseInsensitive)) path += QStringLiteral(".ics");
    page_.exportLocation().remember(path);

    const std::filesystem::path file(path.toStdString());
    std::string error;
    ics::RideCalendarRequest request;
    // The request carries plain pointers to the row and to locals of this function, so they must
    // stay alive until the entry returns.
    request.row = &row;
    row.fares(); // priced here: the module reads the set, never the engine
    request.travelDate = s.date();
    request.dataVersion = s.database().dataVersion();
    request.stamp = std::time(nullptr);
    request.path = &file;
    request.error = &error;
    // The entry reports success as 0.
    const bool written = reinterpret_cast<ics::RideCalendarEntry>(module.function)(&request) == 0;
    inform(written ? QStringLiteral("已添加到日历文件：%1").arg(QDir::toNativeSeparators(path))
                   : QStringLiteral("日历文件保存失败：%1").arg(QDir::toNativeSeparators(path)));
    return written;
}

void ListMenu::showListDiagram()
{
    const query::QuerySession& s = page_.session();
    // Checked here too, because this method is public and can be called without the menu's
    // disabled entry in front of it.
    if (!graphable(s)) return;
    showDiagram(diagram::listDiagram(s));
}

} // namespace mocheng::ui
