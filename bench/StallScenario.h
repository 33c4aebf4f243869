#pragma once

#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ModalAnswerer.h"
#include "ProfilingApplication.h"
#include "StallMeter.h"
#include "WireGaps.h"
#include "seams/IWindowLogic.h"

namespace vorn {
class AppAssembly;
class QtControls;
namespace test {
class SimProcess;
}
}  // namespace vorn

namespace vorn::bench {

// Drives the assembled tool against vorn-sim as an operator would, from a 2 ms timer on the
// window thread, with the tests' answerer at the modal windows: connect and load (answering
// "Load Complete!!" at once), a second of idle polling, then a ratio write on CN3 through its
// panel and the Parameter Setup dialog. Each of
// the three is one phase of the stall meter; the sim's log is read between phases only, so
// reading it never shows as a stall.
class StallScenario {
  public:
    struct Options {
        int numerator = 3;
        int denominator = 8;
        int divisionOffset = 2;
        bool updateAtOrigin = true;  // else "Update Now"; four register writes either way
        std::chrono::milliseconds idleTime{1000};
        // After the echo has updated the button: time for the last writes and their echoes.
        std::chrono::milliseconds writeTail{300};
        std::chrono::milliseconds limit{60000};
        // After the load, the monitor (its counts and position plot) and the frame log window
        // opened, and left open through the idle polling and the ratio write.
        bool windowsOpen = false;
        // Time for the plot to draw a few times before the idle polling is measured.
        std::chrono::milliseconds windowsSettle{1000};
    };

    struct PhaseResult {
        StallMeter::Phase stalls;
        WireGaps wire;
        std::vector<ProfilingApplication::Delivery> longest;
    };

    StallScenario(ProfilingApplication& app, AppAssembly& tool, test::SimProcess& sim,
                  Options options);
    StallScenario(const StallScenario&) = delete;
    StallScenario& operator=(const StallScenario&) = delete;

    // Begins on the event loop; the application quits when the scenario has ended.
    void Begin();

    bool Succeeded() const { return m_step == Step::Done; }
    const std::string& Error() const { return m_error; }
    const std::vector<PhaseResult>& Results() const { return m_results; }
    double StartCallMs() const { return m_startCallMs; }
    std::optional<double> LoadBoxAfterMs() const { return m_loadBoxAfterMs; }
    std::optional<double> EchoAfterMs() const { return m_echoAfterMs; }
    std::string ExpectedRatioText() const;

  private:
    enum class Step {
        Settle,
        WaitLoadBox,
        WaitLoadBoxClosed,
        WaitWindows,
        Idle,
        WaitRatioButton,
        WaitEntry,
        WaitEcho,
        WriteTail,
        Done,
        Failed
    };

    void OnDrive();
    void BeginPhase(const std::string& name);
    // Closes the meter's phase; the wire figures are those of the received frames
    // [wireFirst, wireEnd), up to the last one logged when no end is given.
    void EndPhase(std::size_t wireFirst, std::optional<std::size_t> wireEnd);
    void Fail(std::string error);
    void Finish();
    void Post(std::function<void()> action);
    void Click(QtControls& controls, int id);
    bool Shown(WindowTemplate which) const;
    double MsSince(StallMeter::Clock::time_point since) const;

    ProfilingApplication& m_app;
    AppAssembly& m_tool;
    test::SimProcess& m_sim;
    Options m_options;
    StallMeter m_meter;
    // At the modal windows: answers "Load Complete!!" and times it, fills the Parameter Setup.
    test::ModalAnswerer m_answerer;
    QTimer m_driver;
    Step m_step = Step::Settle;
    StallMeter::Clock::time_point m_stepSince;
    StallMeter::Clock::time_point m_began;
    StallMeter::Clock::time_point m_phaseBegan;
    StallMeter::Clock::time_point m_nextLook;  // when the write tail reads the sim's log again
    std::size_t m_echoesBefore = 0;
    std::size_t m_wireFirst = 0;
    std::vector<PhaseResult> m_results;
    std::string m_error;
    double m_startCallMs = 0;
    std::optional<double> m_loadBoxAfterMs;
    std::optional<double> m_echoAfterMs;
};

}  // namespace vorn::bench
