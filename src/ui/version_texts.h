#pragma once
// Texts built from the program version ("331") and the data version ("20070323").
// Short or odd versions (a damaged data file) give shorter texts, never a fault.

#include <QString>

namespace mocheng::ui {

// "陌程时刻表V3.31版(数据版本:2007.03.23)", the main window's title line.
QString titleLineText(const QString& programVersion, const QString& dataVersion);

// "关于陌程时刻表 ( 数据版本: 2007.03.23 软件版本:3.31 )", the about dialog's title.
QString aboutDialogTitle(const QString& programVersion, const QString& dataVersion);

} // namespace mocheng::ui
