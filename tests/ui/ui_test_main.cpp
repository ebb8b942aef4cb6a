// One QApplication for all widget tests. Listing the tests (CTest's discovery) needs no
// display, so the application is only made when tests run.

#include "ui/timetable_app.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    QApplication application(argc, argv);
    mocheng::ui::TimetableApp::applyDialogLook(application);
    return RUN_ALL_TESTS();
}
