#pragma once
// The application object: prepares the look of all windows, runs the main window and
// owns what the windows share (the online flag, the web addresses, the data file).

#include "ui/web_addresses.h"

#include <QObject>
#include <QString>

class QApplication;

namespace mocheng::ui {

class TimetableApp : public QObject {
    Q_OBJECT
public:
    // `dataFile` empty: kelu.dll beside the executable.
    explicit TimetableApp(QString dataFile = {}, QObject* parent = nullptr);

    // Builds the main window and runs it modally; the program ends when it closes.
    int run();

    // The platform defaults every window starts from: button-face background, blue text,
    // 9-point 宋体.
    static void applyDialogLook(QApplication& application);

    // Set once the program's web server has been found reachable; stays set.
    bool isOnline() const { return online_; }
    void setOnline(bool online);

    const QString& dataFile() const { return dataFile_; }
    const QString& programVersion() const { return programVersion_; }

    const WebAddresses& webAddresses() const { return web_; }
    void setWebAddresses(const WebAddresses& web) { web_ = web; }

signals:
    void onlineChanged(bool online);

private:
    QString dataFile_;
    QString programVersion_;
    WebAddresses web_;
    bool online_ = false;
};

} // namespace mocheng::ui
