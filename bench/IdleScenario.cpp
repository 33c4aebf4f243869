/*
 * Takes the tool through its start-up windows, measures the process's CPU time while it idles, and
 * then counts paint events if asked. It is a state machine on the Qt event loop, with m_step as
 * the shared state. Begin starts the driver timer, whose ticks in OnDrive move from step to step
 * until BeginMeasure stops it. The sampler timer takes over: OnSample collects a figure each
 * second until EndMeasure, and during the paint count its next tick leads to EndPaints. Success
 * and failure both end in Finish, which makes the event loop exit.
 */
#include "IdleScenario.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "SimProcess.h"
#include "app/CVORNDlg.h"
#include "app/MainWindowIds.h"
#include "app/MonitorIds.h"
#include "app/qt/AppAssembly.h"
#include "qt/QtControls.h"
#include "qt/QtWindow.h"
#include "qt/QtWindowHost.h"
#include "qt/QtWindowSystem.h"
#include "wire/Codes.h"

namespace vorn::bench {

namespace {

// Limit for a monitor or frame log window to appear or go. The load box has its own limit in the
// options.
constexpr auto kStepLimit = std::chrono::seconds(10);

double MsBetween(std::chrono::steady_clock::time_point from,
                 std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Seconds and microseconds into milliseconds: 1 s and 500000 us give 1500.
double Ms(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
}

// A process's user + system time from /proc/PID/stat, in ms; -1 when it cannot be read.
double ProcessCpuMs(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces; the fields after it are plain numbers.
    const std::size_t close = text.rfind(')');
    // A process that has gone leaves the text empty, so it ends up here as well.
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // utime and stime are fields 14 and 15 of the line, the 12th and 13th after the name.
    for (int i = 0; i < 11; ++i) fields >> field;
    long long utime = 0;
    long long stime = 0;
    if (!(fields >> utime >> stime)) return -1;
    // The kernel counts in clock ticks: at 100 ticks per second, 250 ticks are 2500 ms.
    return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

IdleScenario::IdleScenario(AppAssembly& tool, test::SimProcess& sim, Options options)
    : m_tool(tool), m_sim(sim), m_options(options) {
    // atoi gives 0 for text that is not a number, which Now treats like an unset variable: no X
    // server is measured.
    if (const char* pid = std::getenv("VORN_BENCH_X_PID")) m_xServer = std::atoi(pid);
    m_driver.setInterval(10);
    QObject::connect(&m_driver, &QTimer::timeout, &m_driver, [this] { OnDrive(); });
    m_sampler.setInterval(1000);
    QObject::connect(&m_sampler, &QTimer::timeout, &m_sampler, [this] { OnSample(); });
}

void IdleScenario::Begin() {
    Next(Step::WaitLoadBox);
    m_driver.start();
    // Its own zero timer, not the driver's timeout: the driver must go on ticking inside the
    // modal loop of "Load Complete!!" to answer it.
    QTimer::singleShot(0, &m_driver, [this] {
        if (!m_tool.Start()) Fail("the main window ended during its initialisation");
    });
}

// Restarts the step's clock, against which OnDrive checks its limits and the settling time.
// EndPaints also takes the start of the paint span from it.
void IdleScenario::Next(Step step) {
    m_step = step;
    m_stepSince = std::chrono::steady_clock::now();
}

// RUSAGE_SELF covers all threads of this process but not its children, so the sim's own CPU time
// stays out. The wake-ups are voluntary context switches.
IdleScenario::Usage IdleScenario::Now() const {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {std::chrono::steady_clock::now(), Ms(usage.ru_utime) + Ms(usage.ru_stime),
            usage.ru_nvcsw, m_xServer > 0 ? ProcessCpuMs(m_xServer) : -1};
}

void IdleScenario::OnDrive() {
    const auto inStep = std::chrono::steady_clock::now() - m_stepSince;
    QtControls& main = m_tool.MainWindow().controls();
    switch (m_step) {
        case Step::WaitLoadBox: {
            // The cast gives null both when no modal window is up and when it is not a message
            // box. A box with another text is left unanswered, and the load limit then ends the
            // run.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->text() == QStringLiteral("Load Complete!!")) {
                box->button(QMessageBox::Ok)->click();
                Next(Step::WaitLoadBoxClosed);
            } else if (inStep > m_options.loadLimit) {
                Fail("no \"Load Complete!!\" box; is the sim answering?");
            }
            return;
        }
        case Step::WaitLoadBoxClosed: {
            if (QApplication::activeModalWidget() != nullptr) return;
            if (m_options.monitor == Monitor::NotOpened) {
                Next(Step::Settle);
                return;
            }
            // The step changes before the click, so the limit for the window runs from the press.
            // If the button is not found, nothing is pressed and that same limit reports the
            // failure.
            Next(Step::WaitMonitorShown);
            if (auto* mtr = qobject_cast<QAbstractButton*>(main.widget(main_ids::BtnMonitor))) {
                mtr->click();
            }
            return;
        }
        case Step::WaitMonitorShown: {
            if (!MonitorShown()) {
                if (inStep > kStepLimit) Fail("the monitor window did not show");
                return;
            }
            if (m_options.monitor == Monitor::Shown) {
                Next(Step::Settle);
                return;
            }
            if (m_options.monitor == Monitor::ShownWithFrameLog) {
                Next(Step::WaitFrameLogShown);
                if (auto* log =
                        qobject_cast<QAbstractButton*>(main.widget(main_ids::BtnFrameLog))) {
                    log->click();
                }
                return;
            }
            // Next has to come first: ClickMonitor may call Fail, and a later Next would overwrite
            // Step::Failed.
            Next(Step::WaitMonitorClosed);
            ClickMonitor(monitor_ids::BtnClose);
            return;
        }
        case Step::WaitMonitorClosed: {
            if (!MonitorShown()) {
                Next(Step::Settle);
            } else if (inStep > kStepLimit) {
                Fail("\"Close Window\" did not hide the monitor");
            }
            return;
        }
        case Step::WaitFrameLogShown: {
            if (FrameLogShown()) {
                Next(Step::Settle);
            } else if (inStep > kStepLimit) {
                Fail("the frame log window did not show");
            }
            return;
        }
        case Step::Settle:
            if (inStep >= m_options.settle) BeginMeasure();
            return;
        // The driver is already stopped when these steps are entered; the cases are listed to keep
        // the switch complete.
        case Step::Measure:
        case Step::Paints:
        case Step::Done:
        case Step::Failed:
            return;
    }
}

const char* IdleScenario::MonitorName(Monitor monitor) {
    switch (monitor) {
        case Monitor::NotOpened:
            return "not-opened";
        case Monitor::Shown:
            return "shown";
        case Monitor::Closed:
            return "closed";
        case Monitor::ShownWithFrameLog:
            return "shown-with-frame-log";
    }
    return "?";
}

// A window that has not been created and one that is hidden both count as not shown, so this
// serves the wait for opening and the wait for closing.
bool IdleScenario::MonitorShown() {
    QtWindowHost* monitor = m_tool.Windows().modeless(WindowTemplate::Monitor);
    return monitor && monitor->window().isVisible();
}

bool IdleScenario::FrameLogShown() {
    QtWindowHost* log = m_tool.Windows().modeless(WindowTemplate::FrameLog);
    return log && log->window().isVisible();
}

void IdleScenario::ClickMonitor(int id) {
    QtWindowHost* monitor = m_tool.Windows().modeless(WindowTemplate::Monitor);
    auto* button =
        monitor ? qobject_cast<QAbstractButton*>(monitor->controls().widget(id)) : nullptr;
    if (!button) {
        Fail("the monitor has no button " + std::to_string(id));
        return;
    }
    button->click();
}

// More than a query: on false it has already called Fail and ended the scenario, so the caller
// must return at once.
bool IdleScenario::StillPolled() {
    if (!m_tool.Logic().Connected()) {
        Fail("the tool lost the link while idle");
        return false;
    }
    if (!m_tool.MainWindow().window().isVisible()) {
        Fail("the main window is no longer shown");
        return false;
    }
    return true;
}

void IdleScenario::BeginMeasure() {
    // Nothing of the bench may run in the span but the sampler.
    m_driver.stop();
    if (!StillPolled()) return;
    // Reading the log costs CPU time, so the counts before the span are taken ahead of m_begin.
    const test::SimLog log = m_sim.ReadLog();
    m_pollsBefore = log.ReceivedWith(cmd::IdlePoll).size();
    m_reportsBefore = log.SentCount(rsp::PositionReport);
    // One sample per second, so 30 s means 30 ticks.
    m_samplesLeft = static_cast<int>(m_options.measure.count());
    Next(Step::Measure);
    m_begin = Now();
    m_last = m_begin;
    m_sampler.start();
}

// The sampler serves two steps. During the paint count its single tick means that the span is
// over.
void IdleScenario::OnSample() {
    if (m_step == Step::Paints) {
        EndPaints();
        return;
    }
    const Usage now = Now();
    // Divided by the time that really passed, since a timer tick can come late: 5 ms of CPU over
    // 1002 ms is 0.499 %. With several threads busy the figure can exceed 100.
    m_figures.perSecondPercent.push_back(100.0 * (now.cpuMs - m_last.cpuMs) /
                                         MsBetween(m_last.wall, now.wall));
    m_last = now;
    if (!StillPolled()) return;
    if (--m_samplesLeft <= 0) EndMeasure();
}

void IdleScenario::EndMeasure() {
    m_sampler.stop();
    // The last sample closes the span. A fresh reading would add the work done since then, and the
    // sum would no longer match the samples per second.
    const Usage end = m_last;
    const double wallMs = MsBetween(m_begin.wall, end.wall);
    m_figures.seconds = wallMs / 1000.0;
    m_figures.cpuMs = end.cpuMs - m_begin.cpuMs;
    m_figures.cpuPercent = 100.0 * m_figures.cpuMs / wallMs;
    // Both readings must have worked; if the X server's process went away in between, the figure
    // stays at -1.
    if (m_begin.xCpuMs >= 0 && end.xCpuMs >= 0) {
        m_figures.xCpuPercent = 100.0 * (end.xCpuMs - m_begin.xCpuMs) / wallMs;
    }
    m_figures.wakeupsPerSecond =
        static_cast<double>(end.wakeups - m_begin.wakeups) / m_figures.seconds;
    const test::SimLog log = m_sim.ReadLog();
    // The sim's log covers its whole run, so the counts from before the span are subtracted.
    m_figures.polls = log.ReceivedWith(cmd::IdlePoll).size() - m_pollsBefore;
    m_figures.reports = log.SentCount(rsp::PositionReport) - m_reportsBefore;

    if (m_options.paintCount.count() <= 0) {
        m_step = Step::Done;
        Finish();
        return;
    }
    // The names are gathered once, before counting starts, and outside the measured CPU span.
    m_paintCounter = std::make_unique<PaintCounter>(ControlNames());
    Next(Step::Paints);
    m_paintCounter->Start();
    // Sets a new interval, the whole paint span in one tick: 5 s gives 5000 ms.
    m_sampler.start(static_cast<int>(m_options.paintCount.count()) * 1000);
}

void IdleScenario::EndPaints() {
    m_sampler.stop();
    m_paintCounter->Stop();
    // The measured length, not the requested one, because the rates are divided by it.
    m_figures.paintSeconds = MsBetween(m_stepSince, std::chrono::steady_clock::now()) / 1000.0;
    m_figures.paints = m_paintCounter->Paints();
    m_figures.flushes = m_paintCounter->Flushes();
    m_figures.totalPaints = m_paintCounter->TotalPaints();
    if (!StillPolled()) return;
    m_step = Step::Done;
    Finish();
}

// Maps each window and control to a readable label: the window, the control's identifier and its
// class. Monitor and frame log are included only if they exist.
std::map<const QWidget*, std::string> IdleScenario::ControlNames() {
    std::map<const QWidget*, std::string> names;
    const auto add = [&names](const char* window, QtControls& controls) {
        names[&controls.window()] = std::string(window) + " window";
        for (const int id : controls.ids()) {
            if (const QWidget* w = controls.widget(id)) {
                names[w] = std::string(window) + " " + std::to_string(id) + " " +
                           w->metaObject()->className();
            }
        }
    };
    add("main", m_tool.MainWindow().controls());
    if (QtWindowHost* monitor = m_tool.Windows().modeless(WindowTemplate::Monitor)) {
        add("monitor", monitor->controls());
    }
    if (QtWindowHost* log = m_tool.Windows().modeless(WindowTemplate::FrameLog)) {
        add("frame log", log->controls());
    }
    return names;
}

// The first error wins: a later call returns early, so neither the message nor the exit is
// repeated.
void IdleScenario::Fail(std::string error) {
    if (m_step == Step::Failed) return;
    m_error = std::move(error);
    m_step = Step::Failed;
    Finish();
}

// Reached from different steps, so it stops both timers whether or not they run; the paint counter
// exists only if the paint count was begun. m_step must be set beforehand, as Succeeded reads it
// after the loop has ended.
void IdleScenario::Finish() {
    m_driver.stop();
    m_sampler.stop();
    if (m_paintCounter) m_paintCounter->Stop();
    // exit(), not quit(): it leaves every running loop, a modal box's included, and no window
    // can refuse it (the monitor only hides when it is asked to close).
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

}  // namespace vorn::bench
