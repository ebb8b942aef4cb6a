// The reference of the start-up benchmark: a Qt Widgets program that shows one empty
// window and ends, printing "ready", as soon as that window is on the screen with the
// keyboard focus, the same condition that ends the desktop program under
// MOCHENG_EXIT_WHEN_READY, and in the same way: at once, without tearing anything down.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFocusPolicy(Qt::StrongFocus);
    window.resize(640, 480);
    window.show();
    window.setFocus();
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, &probe, [&] {
        QWindow* handle = window.windowHandle();
        if (!handle || !handle->isExposed() || QApplication::focusWidget() != &window) return;
        std::puts("ready");
        std::fflush(stdout);
        std::_Exit(0);
    });
    probe.start(0);
    return application.exec();
}
