#include "ui/program_options.h"
#include "ui/query_page.h"
#include "ui/timetable_app.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

void print(std::FILE* stream, const QString& text) { std::fputs(text.toUtf8().constData(), stream); }

// For the start-up benchmark (bench/gui_start.sh): with MOCHENG_EXIT_WHEN_READY set, the
// program prints "ready" and ends as soon as a control of the query page has the keyboard
// focus in a window on the screen, that is, when the user could start typing. It ends at
// once, without tearing the windows down: that is no part of the wait being measured, and
// the benchmark's bare window ends the same way.
void exitWhenReady(QApplication& application)
{
    if (!qEnvironmentVariableIsSet("MOCHENG_EXIT_WHEN_READY")) return;
    auto* probe = new QTimer(&application);
    QObject::connect(probe, &QTimer::timeout, probe, [] {
        QWidget* focus = QApplication::focusWidget();
        QWindow* window = focus ? focus->window()->windowHandle() : nullptr;
        if (!window || !window->isExposed() || !focus->isVisible()) return;
        for (QWidget* w = focus; w; w = w->parentWidget()) {
            if (!qobject_cast<mocheng::ui::QueryPage*>(w)) continue;
            std::puts("ready");
            std::fflush(stdout);
            std::_Exit(0);
        }
    });
    probe->start(0);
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
    exitWhenReady(application);
    TimetableApp app(options.dataFile);
    app.setQuitAfterStart(options.quitAfterStart);
    app.setCheckData(options.checkData);
    return app.run();
}
