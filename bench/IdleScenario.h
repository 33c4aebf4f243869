#pragma once

#include <QTimer>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "PaintCounter.h"

namespace vorn {
class AppAssembly;
namespace test {
class SimProcess;
}
}  // namespace vorn

namespace vorn::bench {

// Brings the assembled tool up against vorn-sim as an operator would (start, "Load Complete!!"
// answered at once, the monitor opened when asked), lets it settle, then leaves it alone: only a
// one-second sampling timer runs while the process's CPU time (user + system) is measured, and
// after that a shorter span in which the paint events are counted. The sim's log is read only
// before and after the measured span.
class IdleScenario {
  public:
    // The monitor window during the measure: never opened, shown by MTR (it refreshes the counts
    // on every monitor tick and draws its position plot), shown and closed again with "Close
    // Window", or shown with the frame log window ("Frame log") open beside it.
    enum class Monitor { NotOpened, Shown, Closed, ShownWithFrameLog };
    static const char* MonitorName(Monitor monitor);

    struct Options {
        std::chrono::seconds measure{30};
        std::chrono::milliseconds settle{2000};
        std::chrono::seconds paintCount{5};
        Monitor monitor = Monitor::NotOpened;
        std::chrono::seconds loadLimit{20};
    };

    struct Figures {
        double seconds = 0;
        double cpuMs = 0;
        double cpuPercent = 0;                 // of one core, over the whole span
        double xCpuPercent = -1;               // the X server's, the same span; -1: not known
        std::vector<double> perSecondPercent;  // one per sampling second
        double wakeupsPerSecond = 0;           // voluntary context switches: the loop waking up
        std::size_t polls = 0;                 // idle polls vorn-sim received in the span
        std::size_t reports = 0;               // position reports it sent
        double paintSeconds = 0;
        std::vector<PaintCounter::Row> paints;
        std::vector<PaintCounter::Row> flushes;
        std::size_t totalPaints = 0;
    };

    IdleScenario(AppAssembly& tool, test::SimProcess& sim, Options options);
    IdleScenario(const IdleScenario&) = delete;
    IdleScenario& operator=(const IdleScenario&) = delete;

    // Begins on the event loop; the application quits when the scenario has ended.
    void Begin();

    bool Succeeded() const { return m_step == Step::Done; }
    const std::string& Error() const { return m_error; }
    const Figures& Results() const { return m_figures; }

  private:
    enum class Step {
        WaitLoadBox,
        WaitLoadBoxClosed,
        WaitMonitorShown,
        WaitMonitorClosed,
        WaitFrameLogShown,
        Settle,
        Measure,
        Paints,
        Done,
        Failed
    };

    struct Usage {
        std::chrono::steady_clock::time_point wall;
        double cpuMs = 0;
        long wakeups = 0;
        double xCpuMs = -1;  // the X server's user + system time, when its process is known
    };

    void OnDrive();
    void BeginMeasure();
    void OnSample();
    void EndMeasure();
    void EndPaints();
    bool StillPolled();
    void Fail(std::string error);
    void Finish();
    void Next(Step step);
    void ClickMonitor(int id);
    bool MonitorShown();
    bool FrameLogShown();
    Usage Now() const;
    std::map<const QWidget*, std::string> ControlNames();

    AppAssembly& m_tool;
    test::SimProcess& m_sim;
    Options m_options;
    int m_xServer = 0;  // VORN_BENCH_X_PID: the X server's process, 0 when not measured
    QTimer m_driver;    // 10 ms while the tool is brought up; stopped before the measure
    QTimer m_sampler;   // 1 s while measuring
    Step m_step = Step::WaitLoadBox;
    std::chrono::steady_clock::time_point m_stepSince;
    Usage m_begin;
    Usage m_last;
    std::size_t m_pollsBefore = 0;
    std::size_t m_reportsBefore = 0;
    int m_samplesLeft = 0;
    std::unique_ptr<PaintCounter> m_paintCounter;
    Figures m_figures;
    std::string m_error;
};

}  // namespace vorn::bench
