#include "ui/program_options.h"
#include "ui/timetable_app.h"

#include <QApplication>

#include <cstdio>

namespace {

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toUtf8().constData(), stream);
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace mocheng::ui;
    // --help and --version answer before Qt looks for a display.
    QStringList early;
    for (int i = 1; i < argc; ++i) early << QString::fromLocal8Bit(argv[i]);
    for (const QString& a : early) {
        if (a == u"--help" || a == u"-h") {
            print(stdout, programUsageText());
            return 0;
        }
        if (a == u"--version") {
            print(stdout, programVersionText() + u'\n');
            return 0;
        }
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mocheng"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.mocheng.timetable"));
    const ProgramOptions options = parseProgramOptions(QApplication::arguments().mid(1));
    if (!options.error.isEmpty()) {
        print(stderr, QStringLiteral("mocheng: ") + options.error + u'\n' + programUsageText());
        return 2;
    }
    TimetableApp app(options.dataFile);
    app.setQuitAfterStart(options.quitAfterStart);
    return app.run();
}
