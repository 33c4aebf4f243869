#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/qt/SkinLook.h"

// The one main of the tests that run Qt: an application with the tool's skin installed (its
// widgets, timers and port need one), offscreen unless the caller chose a platform.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    vorn::SkinLook::Install();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
