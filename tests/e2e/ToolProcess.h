#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Patience.h"

namespace vorn::test {

class SimProcess;

// vorn-manager as a child process (test::ChildProcess), as the operator starts it: in `folder`,
// with `home` as its HOME and home/.config as XDG_CONFIG_HOME (whatever the tool keeps there
// stays in the test's folder), offscreen or without any display (no DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM). Its stdout and stderr come back through pipes, drained as it writes. The
// destructor kills a tool still running.
class ToolProcess {
  public:
    enum class Display { Offscreen, None };

    ToolProcess(std::string folder, std::string home, Display display = Display::Offscreen);

    bool Start(const std::vector<std::string>& arguments);
    // Starts it on the simulated unit's link (--device-format; the port is the one it remembers,
    // the unit's port 5 when it remembers none) and turns the event loop until the unit has sent
    // it the parameter memory: its port is open and its connect went out. False with the reason,
    // the simulator's log and the tool's output in Error().
    bool StartOnAndLoad(const SimProcess& sim);
    // SIGTERM, then the event loop turned until it has ended; whether it ended in time.
    bool Terminate(std::chrono::milliseconds timeout = kPatience);

    ChildProcess& Process() { return m_child; }
    // What it wrote on stdout and stderr, for failure messages.
    std::string Output() const;
    const std::string& Error() const { return m_error; }

  private:
    std::string m_folder;
    std::string m_home;
    Display m_display;
    ChildProcess m_child;
    std::string m_error;
};

}  // namespace vorn::test
