#pragma once
// The application object: prepares the look of all windows, runs the main window and
// owns what the windows share (the online flag, the web addresses, the data file).

#include "paths/file_lookup.h"
#include "ui/web_addresses.h"

#include <QObject>
#include <QString>

class QApplication;

namespace mocheng::ui {

class MainFrameDialog;

class TimetableApp : public QObject {
    Q_OBJECT
public:
    // `dataFile` empty: the first kelu.dll of the search path (beside the executable, then
    // the user's and the system's data directories).
    explicit TimetableApp(QString dataFile = {}, QObject* parent = nullptr);
    TimetableApp(QString dataFile, paths::SearchPath searchPath, QObject* parent = nullptr);

    // Builds the main window and runs it modally; the program ends when it closes.
    // With quit-after-start the window closes as soon as it runs, the files found are
    // printed, and the result is 3 when the data file could not be used.
    int run();
    void setQuitAfterStart(bool quit) { quitAfterStart_ = quit; }
    // Whether the query page runs the full data-file check when it opens the file.
    void setCheckData(bool check) { checkData_ = check; }
    bool checkData() const { return checkData_; }

    // The platform defaults every window starts from: button-face background, blue text,
    // 9-point 宋体.
    static void applyDialogLook(QApplication& application);

    // Set once the program's web server has been found reachable; stays set.
    bool isOnline() const { return online_; }
    void setOnline(bool online);

    const QString& dataFile() const { return dataFile_; }

    // Where the program's files are looked for; never the working directory.
    const paths::SearchPath& searchPath() const { return searchPath_; }
    // The resource file `name` ("ggxs.htm", "theme2.ini") on the search path; empty when
    // no directory holds it.
    QString findResource(const QString& name) const;
    // The directory that holds `name`; empty when none does.
    QString resourceDirectory(const QString& name) const;
    const QString& programVersion() const { return programVersion_; }

    const WebAddresses& webAddresses() const { return web_; }
    void setWebAddresses(const WebAddresses& web) { web_ = web; }

signals:
    void onlineChanged(bool online);

private:
    int reportStart(MainFrameDialog& mainWindow) const;

    paths::SearchPath searchPath_;
    QString dataFile_;
    QString programVersion_;
    WebAddresses web_;
    bool online_ = false;
    bool quitAfterStart_ = false;
    bool checkData_ = false;
};

} // namespace mocheng::ui
