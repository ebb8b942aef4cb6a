// One QApplication for all widget tests. Listing the tests (CTest's discovery) needs no
// display, so the application is only made when tests run.

#include "ui/timetable_app.h"
#include "ui/translations.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    QApplication application(argc, argv);
    // As the program starts: Qt's own texts in Chinese (the tests run under LANG=C.UTF-8).
    mocheng::ui::installChineseTranslations(application);
    mocheng::ui::TimetableApp::applyDialogLook(application);
    return RUN_ALL_TESTS();
}
