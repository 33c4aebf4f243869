#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "OwnQtSettings.h"
#include "app/qt/SkinLook.h"

// The one main of the tests that run Qt: an application with the tool's skin installed (its
// widgets, timers and port need one), offscreen unless the caller chose a platform. Qt's file
// dialog keeps its state in the user's settings; a test keeps them in a folder of its own.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const vorn::test::OwnQtSettings settings;
    if (!settings.valid()) return EXIT_FAILURE;
    vorn::SkinLook::Install();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
