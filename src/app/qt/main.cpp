/*
 * Runs the application object and returns its result as the exit status.
 */
#include "app/qt/CVORNApp.h"

int main(int argc, char** argv) {
    vorn::CVORNApp app;
    return app.Run(argc, argv);
}
