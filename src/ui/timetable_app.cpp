/*
 * Works out at construction where the data file lies, the program version and the web addresses,
 * and holds them for the windows, which get a reference to this object. run() then sets
 * translations, font and palette, builds the main window and blocks in its modal loop. The exit
 * code is 0 unless quit-after-start is set, when reportStart() chooses it from the query page's
 * load error.
 */
#include "ui/timetable_app.h"

#include "data/timetable_db.h"
#include "ui/fonts.h"
#include "ui/main_frame_dialog.h"
#include "ui/query_page.h"
#include "ui/translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPalette>
#include <QSettings>
#include <QTimer>

#include <cstdio>

namespace mocheng::ui {

namespace {

QString toQString(const std::filesystem::path& path) { return QString::fromStdU16String(path.u16string()); }

} // namespace

// Needs the Qt application object to exist already, because applicationDirPath() depends on it.
TimetableApp::TimetableApp(QString dataFile, QObject* parent)
    : TimetableApp(std::move(dataFile),
                   paths::SearchPath::forProgram(QCoreApplication::applicationDirPath().toStdU16String()), parent)
{
}

TimetableApp::TimetableApp(QString dataFile, paths::SearchPath searchPath, QObject* parent)
    : QObject(parent), searchPath_(std::move(searchPath)), dataFile_(std::move(dataFile)),
      programVersion_(
          QString::fromLatin1(data::kProgramVersion.data(), static_cast<qsizetype>(data::kProgramVersion.size())))
{
    if (dataFile_.isEmpty()) dataFile_ = toQString(searchPath_.fileOrDefault({}, data::kDataFileName));
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("mocheng"),
                       QStringLiteral("mocheng"));
    web_ = WebAddresses::load(settings);
}

int TimetableApp::run()
{
    // The cast gives null when the instance is not a QApplication, and both steps are then
    // skipped. They come before the window is built so that its widgets start out with this look.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        installChineseTranslations(*application);
        applyDialogLook(*application);
    }
    MainFrameDialog mainWindow(*this);
    // Emits nothing if the flag is still false, since setOnline() returns early on an unchanged
    // value.
    setOnline(false);
    // The zero timer fires only once exec() runs the event loop; accept() called directly here
    // would come before the loop it has to end.
    if (quitAfterStart_) QTimer::singleShot(0, &mainWindow, &QDialog::accept);
    mainWindow.exec();
    // The window is closed but still in scope, so its query page can still be asked for the load
    // error.
    return quitAfterStart_ ? reportStart(mainWindow) : 0;
}

// Paths go to stdout and a load error to stderr. "not found" stands for an empty path only;
// dataFile_ is printed as stored, without a check that the file exists.
int TimetableApp::reportStart(MainFrameDialog& mainWindow) const
{
    const auto line = [](const char* what, const QString& path) {
        const QString shown = path.isEmpty() ? QStringLiteral("not found") : path;
        std::fprintf(stdout, "%s %s\n", what, shown.toUtf8().constData());
    };
    line("data file:", dataFile_);
    line("announcement page:", findResource(QStringLiteral("ggxs.htm")));
    line("theme:", findResource(QStringLiteral("theme2.ini")));
    std::fflush(stdout);
    const data::LoadError& error = mainWindow.queryPage().loadError();
    if (!error) return 0;
    std::fprintf(stderr, "mocheng: %s\n", error.message.c_str());
    return 3;
}

void TimetableApp::applyDialogLook(QApplication& application)
{
    application.setFont(songtiFont(9));
    QPalette palette = application.palette();
    const QColor buttonFace = palette.color(QPalette::Button);
    palette.setColor(QPalette::Window, buttonFace);
    // Without a colour group, setColor() covers active, inactive and disabled alike, so disabled
    // window text is blue too.
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    application.setPalette(palette);
}

QString TimetableApp::findResource(const QString& name) const
{
    const auto found = searchPath_.find(name.toStdString());
    return found ? toQString(*found) : QString();
}

QString TimetableApp::resourceDirectory(const QString& name) const
{
    const auto found = searchPath_.find(name.toStdString());
    // Gives the folder of the match, not the match itself: /a/theme2.ini yields /a.
    return found ? toQString(found->parent_path()) : QString();
}

void TimetableApp::setOnline(bool online)
{
    if (online_ == online) return;
    online_ = online;
    emit onlineChanged(online_);
}

} // namespace mocheng::ui
