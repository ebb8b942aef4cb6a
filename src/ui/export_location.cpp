/*
 * Chooses the folder that save dialogs start in and records the one last used. ExportLocation
 * keeps that folder in an ini file, opened anew for each read or write, so no copy in memory can
 * go stale. Widgets find the object by climbing their parents to a QueryPage, and without one the
 * documents folder is offered.
 */
#include "ui/export_location.h"

#include "ui/query_page.h"

#include "update/net/update_settings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace mocheng::ui {

namespace {

constexpr auto kLastDirectoryKey = "Export/LastDirectory";

} // namespace

ExportLocation::ExportLocation(QString settingsFile, QString documentsDir)
    : settingsFile_(settingsFile.isEmpty() ? update::userSettingsPath() : std::move(settingsFile)),
      documentsDir_(std::move(documentsDir))
{
    if (documentsDir_.isEmpty()) documentsDir_ = documentsFolder();
}

QString ExportLocation::documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString ExportLocation::startDirectory() const
{
    const QSettings settings(settingsFile_, QSettings::IniFormat);
    const QString last = settings.value(QLatin1String(kLastDirectoryKey)).toString();
    // A remembered folder may have been deleted or unmounted since. Its entry is left in the
    // settings, so it is offered again once it is back.
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    return documentsDir_;
}

QString ExportLocation::proposedPath(const QString& fileName) const
{
    return QDir(startDirectory()).filePath(fileName);
}

void ExportLocation::remember(const QString& savedFile)
{
    QSettings settings(settingsFile_, QSettings::IniFormat);
    // Only the folder is stored: "/home/u/out/a.png" leaves "/home/u/out". A relative name is
    // resolved against the working directory.
    settings.setValue(QLatin1String(kLastDirectoryKey), QFileInfo(savedFile).absolutePath());
}

QString askSavePath(QWidget* parent, const QString& title, const QString& proposedPath, const QString& filter,
                    QString* selectedFilter)
{
    // The platform's own dialog would follow the desktop's language rather than ours.
    return QFileDialog::getSaveFileName(parent, title, proposedPath, filter, selectedFilter,
                                        QFileDialog::DontUseNativeDialog);
}

ExportLocation* exportLocationOf(const QWidget* widget)
{
    // The search starts at the widget itself, and the nearest enclosing page wins.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const auto* page = qobject_cast<const QueryPage*>(w)) return &page->exportLocation();
    return nullptr;
}

QString proposedSavePath(const QWidget* widget, const QString& fileName)
{
    if (const ExportLocation* location = exportLocationOf(widget)) return location->proposedPath(fileName);
    return QDir(ExportLocation::documentsFolder()).filePath(fileName);
}

} // namespace mocheng::ui
