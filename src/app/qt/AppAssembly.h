#pragma once

#include <memory>

#include "app/AppOptions.h"

namespace vorn {

class CVORNDlg;
class QtDeviceList;
class QtDialogs;
class QtFiles;
class QtFrameLogTap;
class QtSerialPort;
class QtWindowHost;
class QtWindowSystem;

// The tool put together on the window thread: the serial port, the boxes, the files, the window
// system with the skin's builders, the main window's logic and its host. The program, the
// end-to-end tests and the benchmarks all run this one assembly, so what they drive is what the
// operator gets. Needs the QApplication and SkinLook::Install done first.
//
//   AppAssembly tool(options);
//   tool.Start();                       // OnInitDialog: opens the remembered port, shows the
//   window tool.MainWindow().controls().widget(main_ids::BtnCn3);
class AppAssembly {
  public:
    explicit AppAssembly(AppOptions options);
    ~AppAssembly();
    AppAssembly(const AppAssembly&) = delete;
    AppAssembly& operator=(const AppAssembly&) = delete;

    // Runs the main window's initialisation and shows the window; false when it ended during
    // its initialisation.
    bool Start();

    QtSerialPort& Port() { return *m_port; }
    QtDialogs& Dialogs() { return *m_dialogs; }
    QtFiles& Files() { return *m_files; }
    QtWindowSystem& Windows() { return *m_windows; }
    CVORNDlg& Logic() { return *m_logic; }
    QtWindowHost& MainWindow() { return *m_mainWindow; }

  private:
    // In this order so that the window goes first, then the logic it calls, and the port last.
    std::unique_ptr<QtSerialPort> m_port;
    std::unique_ptr<QtDialogs> m_dialogs;
    std::unique_ptr<QtFiles> m_files;
    std::unique_ptr<QtWindowSystem> m_windows;
    std::unique_ptr<QtDeviceList> m_devices;
    std::unique_ptr<CVORNDlg> m_logic;
    std::unique_ptr<QtWindowHost> m_mainWindow;
    // The frame log's taps on the port and its opt-in file (--frame-log); cut first.
    std::unique_ptr<QtFrameLogTap> m_frameLogTap;
};

}  // namespace vorn
