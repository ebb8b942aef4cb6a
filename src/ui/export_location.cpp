#include "ui/export_location.h"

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
    : settingsFile_(settingsFile.isEmpty() ? update::userSettingsPath() : std::move(settingsFile))
    , documentsDir_(std::move(documentsDir))
{
    if (documentsDir_.isEmpty()) documentsDir_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documentsDir_.isEmpty()) documentsDir_ = QDir::homePath();
}

QString ExportLocation::startDirectory() const
{
    const QSettings settings(settingsFile_, QSettings::IniFormat);
    const QString last = settings.value(QLatin1String(kLastDirectoryKey)).toString();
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
    settings.setValue(QLatin1String(kLastDirectoryKey), QFileInfo(savedFile).absolutePath());
}

QString askSavePath(QWidget* parent, const QString& title, const QString& proposedPath, const QString& filter)
{
    // The platform's own dialog would follow the desktop's language rather than ours.
    return QFileDialog::getSaveFileName(parent, title, proposedPath, filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

} // namespace mocheng::ui
