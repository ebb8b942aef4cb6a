#pragma once
// The update half of the query page: connectivity check, the automatic check behind the
// hidden button 1021, the check with messages behind "在线升级" (1020), and the updater
// download with its authenticity check and start.
// Message boxes go through the injected Prompter; what needs widgets or the process
// (bitmap 1040, the browser, the progress dialog, ending the program) is a signal.

#include "base/prompter.h"
#include "update/announcement.h"
#include "update/edition.h"
#include "update/net/connectivity_check.h"
#include "update/net/network_services.h"
#include "update/net/process_launcher.h"
#include "update/net/update_settings.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <string>

namespace mocheng::update {

struct UpdateEnvironment {
    QString workingDir;     // edition markers; the updater's directory argument
    QString cacheDir;       // the announcement and the updater, owned by this user
    QString ownCommandLine; // the program's own command line text (edition C's argument)
    QString settingsFile;   // named when no update address is set
    std::string programVersion = "331";
    std::string dataVersion = "20070323";

    // The working directory, the user's cache directory and this process's arguments.
    static UpdateEnvironment forThisProcess(std::string programVersion, std::string dataVersion);
};

class UpdateController : public QObject {
    Q_OBJECT
public:
    // Every request and the signature check go through `network`, which must outlive the
    // controller. `launcher` null: the updater is started detached.
    UpdateController(UpdateSettings settings, UpdateEnvironment environment, base::Prompter& prompter,
                     const NetworkServices& network, std::unique_ptr<ProcessLauncher> launcher = nullptr,
                     QObject* parent = nullptr);
    ~UpdateController() override;

    // Page initialisation: remove an updater left from an earlier run, then start the
    // connectivity check (it ends by itself, offline when no web site is set).
    void removeLeftoverUpdater();
    void startConnectivityCheck();

    struct TimerState {
        bool online = false;
        bool finished = false; // the page stops its timer and, when online, tells the application
    };
    // The update's step of the page's 200 ms timer: once online, the automatic check runs
    // (once). The page navigates its advertising area and stops the timer by the result.
    TimerState onTimer();

    bool online() const { return connectivity_.online(); }
    bool checkFinished() const { return connectivity_.finished(); }
    bool automaticCheckStarted() const { return automaticCheckStarted_; }
    bool newerReleaseFound() const { return newerReleaseFound_; } // bitmap 1040 shown
    int upgradeEdition() const { return upgradeEdition_; }        // 0, 1 (A) or 3 (C)
    // True while a check or download runs; the page keeps the controller alive meanwhile.
    bool busy() const { return busy_; }

    QString announcementPath() const; // the downloaded announcement ("version.ini")
    QString updaterPath() const;      // the downloaded updater ("rjxz.exe")

public slots:
    void silentVersionCheck(); // hidden button 1021: from the timer and when the page is shown
    void versionCheck();       // button 1020 "在线升级"
    // The window is closing or the page going: a running check or download ends at once,
    // and nothing more is fetched or started (the updater runs, if at all, right after
    // the user's Yes).
    void shutDown();
    void cancelDownload(); // the progress dialog's cancel button

signals:
    void newerReleaseAvailable();           // show bitmap 1040 beside "在线升级"
    void openUrlRequested(const QUrl& url); // in the system's browser
    void programEndRequested();             // end the program now: the updater takes over
    void updaterDownloadStarted();
    void updaterDownloadProgress(qint64 received, qint64 total); // total -1 when unknown
    void updaterDownloadFinished();

private:
    class BusyScope;

    bool fetchAnnouncement(const QUrl& updateDirectory, Edition edition);
    Announcement loadAnnouncement() const;
    DownloadOptions downloadOptions() const; // the settings' bounds, cancelled by cancel_
    void runUpdater(Edition edition);
    bool stopped() const { return cancel_.isCancelled(); }
    bool fetchCheckAndStart(const QString& updaterUrl, Edition edition);
    void removeAnnouncement() const;
    void removeUpdaterFiles() const;
    bool ensureCacheDir() const;
    OwnVersions ownVersions() const;

    UpdateSettings settings_;
    UpdateEnvironment environment_;
    base::Prompter& prompter_;
    const NetworkServices& network_;
    std::unique_ptr<ProcessLauncher> launcher_;
    ConnectivityCheck connectivity_;
    FetchCancel cancel_; // the progress dialog's cancel and shutDown()

    bool automaticCheckStarted_ = false;
    bool newerReleaseFound_ = false;
    bool updaterStarted_ = false;
    bool shutDown_ = false;
    bool busy_ = false;
    int upgradeEdition_ = 0;
};

} // namespace mocheng::update
