#pragma once

namespace vorn {

// The application: builds the QApplication and the skin, parses the command line, creates the
// port, the boxes and the window system, runs the main window until it closes, and ends.
class CVORNApp {
  public:
    CVORNApp() = default;

    // The program; returns its exit status.
    int Run(int argc, char** argv);
};

}  // namespace vorn
