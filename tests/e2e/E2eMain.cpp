#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/qt/SkinLook.h"

// The tool's widgets need an application with the skin installed; offscreen unless the caller
// chose a platform.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    vorn::SkinLook::Install();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
