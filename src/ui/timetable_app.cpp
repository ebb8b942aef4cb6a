#include "ui/timetable_app.h"

#include "data/timetable_db.h"
#include "ui/fonts.h"
#include "ui/main_frame_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPalette>
#include <QSettings>

namespace mocheng::ui {

TimetableApp::TimetableApp(QString dataFile, QObject* parent)
    : QObject(parent)
    , dataFile_(std::move(dataFile))
    , programVersion_(QString::fromLatin1(data::kProgramVersion.data(),
                                          static_cast<qsizetype>(data::kProgramVersion.size())))
{
    if (dataFile_.isEmpty()) {
        const auto path = data::dataFilePath(QCoreApplication::applicationDirPath().toStdString());
        dataFile_ = QString::fromStdString(path.string());
    }
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("mocheng"),
                       QStringLiteral("mocheng"));
    web_ = WebAddresses::load(settings);
}

int TimetableApp::run()
{
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        applyDialogLook(*application);
    MainFrameDialog mainWindow(*this);
    setOnline(false);
    mainWindow.exec();
    return 0;
}

void TimetableApp::applyDialogLook(QApplication& application)
{
    application.setFont(songtiFont(9));
    QPalette palette = application.palette();
    const QColor buttonFace = palette.color(QPalette::Button);
    palette.setColor(QPalette::Window, buttonFace);
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    application.setPalette(palette);
}

void TimetableApp::setOnline(bool online)
{
    if (online_ == online) return;
    online_ = online;
    emit onlineChanged(online_);
}

} // namespace mocheng::ui
