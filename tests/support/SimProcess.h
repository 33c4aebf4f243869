#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Patience.h"
#include "SimLog.h"

namespace vorn::test {

// Starts vorn-sim on a link in a fresh temporary folder, and stops it again, for integration
// and end-to-end tests. Link the library vorn_test_support: it knows the path of the built
// vorn-sim (compile definition VORN_SIM_PATH) and builds it first.
//
//   vorn::test::SimProcess sim({"--unit-type", "5"});      // extra vorn-sim options
//   ASSERT_TRUE(sim.Start()) << sim.Error();                // returns once the link exists
//   OpenPort(sim.LinkPath());                               // or run the tool with
//                                                           // --device-format sim.DeviceFormat()
//                                                           // and port sim.PortNumber()
//   ASSERT_TRUE(sim.WaitForLog([](const SimLog& log) { return log.SentCount(0xFF) > 0; }));
//   ASSERT_TRUE(sim.PullCable());                           // a hang-up on the tool's port
//   ASSERT_TRUE(sim.PlugCable());                           // a fresh device behind the link
//   EXPECT_EQ(sim.Stop(), 0);                               // SIGTERM, waits, collects
//   EXPECT_EQ(sim.ReadLog().totals->violations, 0u);
//
// The destructor stops a running simulator and removes the folder (kept when the environment
// variable VORN_KEEP_SIM_FOLDER is set, to look at the log after a failure).
class SimProcess {
  public:
    static constexpr int kPortNumber = 5;

    explicit SimProcess(std::vector<std::string> arguments = {},
                        std::string simPath = DefaultSimPath());
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    static std::string DefaultSimPath();

    // Starts vorn-sim and waits, within the timeout, until its link exists.
    bool Start(std::chrono::milliseconds timeout = kPatience);
    // SIGTERM, then waits for the exit (SIGKILL after the timeout). Returns the exit status
    // (also of a simulator that ended by itself), or -1 when it had to be killed, a signal ended
    // it or it never ran.
    int Stop(std::chrono::milliseconds timeout = kPatience);
    bool Running() const;

    // Toggle the cable with SIGUSR1 and wait until the log shows it done.
    bool PullCable(std::chrono::milliseconds timeout = kPatience);
    bool PlugCable(std::chrono::milliseconds timeout = kPatience);

    SimLog ReadLog() const;
    // Re-reads the log until `done` holds or the timeout passes: whenever vorn-sim ends, and
    // every few milliseconds.
    bool WaitForLog(const std::function<bool(const SimLog&)>& done,
                    std::chrono::milliseconds timeout = kPatience) const;

    const std::string& Error() const { return m_error; }
    const std::string& Folder() const { return m_folder; }
    const std::string& LinkPath() const { return m_linkPath; }
    const std::string& LogPath() const { return m_logPath; }
    // The tool's --device-format for the link: port kPortNumber opens LinkPath().
    std::string DeviceFormat() const { return m_folder + "/COM%d"; }
    int PortNumber() const { return kPortNumber; }
    pid_t Pid() const { return m_child.Pid(); }
    // What vorn-sim printed on stdout and stderr so far.
    std::string Output() const;

  private:
    bool ToggleCableTo(bool plugged, std::chrono::milliseconds timeout);

    std::vector<std::string> m_arguments;
    std::string m_simPath;
    std::string m_folder;
    std::string m_linkPath;
    std::string m_logPath;
    std::string m_outputPath;
    std::string m_error;
    ChildProcess m_child;
    bool m_plugged = true;
};

}  // namespace vorn::test
