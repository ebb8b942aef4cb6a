#include "ui/timetable_app.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mocheng"));
    QApplication::setDesktopFileName(QStringLiteral("mocheng"));
    mocheng::ui::TimetableApp app;
    return app.run();
}
