/*
 * Puts points into the two version strings by position and sets them into the window titles.
 * QString::mid gives whatever is left, or nothing past the end, so "3" becomes "3." and "2007"
 * becomes "2007..", without any length check.
 */
#include "ui/version_texts.h"

namespace mocheng::ui {

namespace {

// "3.31" from "331".
QString programWithPoint(const QString& v) { return v.mid(0, 1) + u'.' + v.mid(1, 2); }

// "2007.03.23" from "20070323".
QString dateWithPoints(const QString& v) { return v.mid(0, 4) + u'.' + v.mid(4, 2) + u'.' + v.mid(6, 2); }

} // namespace

QString titleLineText(const QString& programVersion, const QString& dataVersion)
{
    return QStringLiteral("陌程时刻表V") + programWithPoint(programVersion) + QStringLiteral("版(数据版本:") +
           dateWithPoints(dataVersion) + u')';
}

QString aboutDialogTitle(const QString& programVersion, const QString& dataVersion)
{
    return QStringLiteral("关于陌程时刻表 ( 数据版本: ") + dateWithPoints(dataVersion) + QStringLiteral(" 软件版本:") +
           programWithPoint(programVersion) + QStringLiteral(" )");
}

} // namespace mocheng::ui
