#pragma once
// The desktop program's command line: mocheng [--data PATH] [--check] [--quit-after-start]
// [--version] [--help]. Qt's own options (-platform, -style ...) are taken out by
// QApplication before these are read.

#include <QString>
#include <QStringList>

namespace mocheng::ui {

struct ProgramOptions {
    QString dataFile;            // --data; empty: the first kelu.dll of the search path
    bool checkData = false;      // --check: the full data-file check at start
    bool quitAfterStart = false; // close the main window once it runs; tell what was found
    bool help = false;
    bool version = false;
    QString error; // non-empty: a usage error
};

// `arguments` without the program name.
ProgramOptions parseProgramOptions(const QStringList& arguments);

QString programUsageText();
// "mocheng (陌程时刻表) 3.31"
QString programVersionText();

} // namespace mocheng::ui
