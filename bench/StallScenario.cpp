/*
 * Runs one timed scenario as a state machine: a repeating timer calls OnDrive, which checks the
 * current step's condition and either returns to wait or acts and moves on. Clicks and the tool's
 * start are posted to the event loop, while modal windows are handled in callbacks given to the
 * answerer; both reach the state machine through the shared step, error and timing members.
 * BeginPhase and EndPhase bracket each measured stretch, with m_wireFirst marking where its frames
 * start in the sim's log. Begin sets it going, and success and failure both leave through Finish.
 */
#include "StallScenario.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <algorithm>

#include "SimProcess.h"
#include "app/MainWindowIds.h"
#include "app/ParamDlgIds.h"
#include "app/qt/AppAssembly.h"
#include "qt/QtControls.h"
#include "qt/QtWindow.h"
#include "qt/QtWindowHost.h"
#include "qt/QtWindowSystem.h"
#include "wire/Codes.h"

namespace vorn::bench {

namespace {

using Kind = test::ModalAnswerer::Kind;

constexpr std::size_t kKeepDeliveries = 5;
// Numerator, denominator, division offset, then "update now" or "update at origin".
constexpr std::size_t kRatioWrites = 4;
constexpr auto kSettleTime = std::chrono::milliseconds(200);
constexpr auto kLoadLimit = std::chrono::seconds(20);
// Like kLoadLimit, this is compared with the time since m_stepSince, so each step that uses it
// gets its full allowance; m_options.limit still bounds the whole run.
constexpr auto kStepLimit = std::chrono::seconds(10);

// The index one past the last received frame with this command byte, counting from `first`.
std::optional<std::size_t> EndOfLast(const test::SimLog& log, std::size_t first,
                                     std::uint8_t command) {
    // i stays one past the frame looked at, so the unsigned index cannot wrap and the result
    // serves directly as an exclusive end. With first = 4 and nine frames, the last match at index
    // 6, it returns 7.
    for (std::size_t i = log.received.size(); i > first; --i) {
        const auto& bytes = log.received[i - 1].bytes;
        if (!bytes.empty() && bytes[0] == command) return i;
    }
    return std::nullopt;
}

std::size_t CountFrom(const test::SimLog& log, std::size_t first, std::uint8_t command) {
    // Needs first to be no greater than received.size(), or the range would start past its end.
    return static_cast<std::size_t>(std::count_if(
        log.received.begin() + static_cast<std::ptrdiff_t>(first), log.received.end(),
        [&](const test::SimRxFrame& f) { return !f.bytes.empty() && f.bytes[0] == command; }));
}

}  // namespace

// Holds references to app, tool and sim, and the meter's callback captures app by reference as
// well, so all three must outlive the scenario.
StallScenario::StallScenario(ProfilingApplication& app, AppAssembly& tool, test::SimProcess& sim,
                             Options options)
    : m_app(app),
      m_tool(tool),
      m_sim(sim),
      m_options(options),
      m_meter([&app] { return app.PaintMs(); }),
      // Looks as often as the driver, so the load box is timed as closely as before.
      m_answerer(tool.Windows(), {.lookEvery = std::chrono::milliseconds(2)}) {
    // Step ends and the echo time are noticed on these ticks, so a late tick adds straight to what
    // is measured.
    m_driver.setTimerType(Qt::PreciseTimer);
    m_driver.setInterval(2);
    QObject::connect(&m_driver, &QTimer::timeout, &m_driver, [this] { OnDrive(); });
}

// Must match the ratio button's text character for character, since WaitEcho tests for equality:
// the default options give "3 / 8".
std::string StallScenario::ExpectedRatioText() const {
    return std::to_string(m_options.numerator) + " / " + std::to_string(m_options.denominator);
}

// Returns at once; the first step runs when the event loop delivers a tick.
void StallScenario::Begin() {
    m_began = StallMeter::Clock::now();
    m_stepSince = m_began;
    m_step = Step::Settle;
    m_driver.start();
}

bool StallScenario::Shown(WindowTemplate which) const {
    QtWindowHost* host = m_tool.Windows().modeless(which);
    // A window that has no host yet counts as not shown, so this can be polled before it exists.
    return host && host->window().isVisible();
}

double StallScenario::MsSince(StallMeter::Clock::time_point since) const {
    return std::chrono::duration<double, std::milli>(StallMeter::Clock::now() - since).count();
}

// Whatever may open a modal window runs from a posted call, not from the driver's own timeout:
// Qt holds a timer back while its timeout is being delivered, and the driver must go on
// ticking inside the modal loop to answer it.
void StallScenario::Post(std::function<void()> action) {
    // m_driver is the context object, so Qt drops a call still queued when the scenario is
    // destroyed.
    QMetaObject::invokeMethod(&m_driver, std::move(action), Qt::QueuedConnection);
}

void StallScenario::Click(QtControls& controls, int id) {
    auto* button = qobject_cast<QAbstractButton*>(controls.widget(id));
    if (!button) {
        Fail("control " + std::to_string(id) + " is no button");
        return;
    }
    // The button may be deleted before the queued click runs. QPointer is null by then, the click
    // is skipped, and the waiting step's time limit ends the run.
    Post([button = QPointer<QAbstractButton>(button)] {
        if (button) button->click();
    });
}

void StallScenario::BeginPhase(const std::string& name) {
    m_phaseBegan = StallMeter::Clock::now();
    m_meter.BeginPhase(name);
    m_app.BeginRecording();
}

void StallScenario::EndPhase(std::size_t wireFirst, std::optional<std::size_t> wireEnd) {
    // Callers that must read the log first have already closed the meter's phase; the check avoids
    // closing it twice. Either way the phase just ended is the last one in Phases().
    if (m_meter.InPhase()) m_meter.EndPhase();
    PhaseResult result;
    result.stalls = m_meter.Phases().back();
    result.longest = m_app.EndRecording(kKeepDeliveries);
    const test::SimLog log = m_sim.ReadLog();
    result.wire = WireGaps::Of(log, wireFirst, wireEnd.value_or(log.received.size()));
    m_results.push_back(std::move(result));
}

void StallScenario::Fail(std::string error) {
    // The first error is the one kept, and Finish is not run again for later ones.
    if (m_step == Step::Failed) return;
    m_error = std::move(error);
    m_step = Step::Failed;
    // A phase broken off here gets no PhaseResult, so Results() holds only phases that reached
    // EndPhase.
    if (m_meter.InPhase()) m_meter.EndPhase();
    Finish();
}

void StallScenario::Finish() {
    m_driver.stop();
    // Out of any modal loop first, so the application's own loop is the one that ends.
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    // exit(), not quit(): no window can refuse it, and the monitor and the frame log only hide
    // when they are asked to close.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void StallScenario::OnDrive() {
    QtControls& main = m_tool.MainWindow().controls();
    // Read once, so a tick judges its waits against a single instant. next() reads the clock
    // afresh, because work done before it, such as reading the log, takes time.
    const auto now = StallMeter::Clock::now();
    if (now - m_began > m_options.limit) {
        Fail("the scenario did not end within its time limit");
        return;
    }
    const auto inStep = now - m_stepSince;
    const auto next = [&](Step step) {
        m_step = step;
        m_stepSince = StallMeter::Clock::now();
    };

    switch (m_step) {
        case Step::Settle: {
            if (inStep < kSettleTime) return;
            // Taken before the start is posted, so the frames it causes lie at or after this
            // index.
            m_wireFirst = m_sim.ReadLog().received.size();
            BeginPhase("connect-and-load");
            next(Step::WaitLoadBox);
            // Registered before the start is posted, since the box may appear before Start
            // returns. The callback measures from m_stepSince, which next() has just set.
            m_answerer.Expect(Kind::Box, [this](const test::Modal& modal) {
                if (modal.box->text() == QStringLiteral("Load Complete!!")) {
                    m_loadBoxAfterMs = MsSince(m_stepSince);
                } else {
                    Fail("a box other than \"Load Complete!!\": " +
                         modal.box->text().toStdString());
                }
                // An unexpected box is answered too, so that it does not stay open and hold its
                // modal loop.
                test::ModalAnswerer::AnswerSafely(modal);
                return true;
            });
            Post([this] {
                const auto before = StallMeter::Clock::now();
                const bool started = m_tool.Start();
                m_startCallMs = MsSince(before);
                if (!started) Fail("the main window ended during its initialisation");
            });
            return;
        }
        case Step::WaitLoadBox: {
            if (!m_answerer.Pending()) {
                next(Step::WaitLoadBoxClosed);
            } else if (inStep > kLoadLimit) {
                Fail("no \"Load Complete!!\" box; is the sim answering?");
            }
            return;
        }
        case Step::WaitLoadBoxClosed: {
            // The answered box may still be closing. This step has no limit of its own; only
            // m_options.limit ends the wait.
            if (QApplication::activeModalWidget() != nullptr) return;
            m_meter.EndPhase();
            const test::SimLog log = m_sim.ReadLog();
            // Cuts the wire figures at the last parameter memory read, leaving out frames that
            // arrived between it and this tick.
            const auto end = EndOfLast(log, m_wireFirst, cmd::ReadParameterMemory);
            if (!end || CountFrom(log, m_wireFirst, cmd::StartRequest) == 0) {
                Fail("the sim log lacks the connect's frames");
                return;
            }
            EndPhase(m_wireFirst, *end);
            if (m_options.windowsOpen) {
                // The step changes before the clicks: Click may call Fail, and a next() after it
                // would overwrite Step::Failed. The later steps keep the same order.
                next(Step::WaitWindows);
                Click(main, main_ids::BtnMonitor);
                Click(main, main_ids::BtnFrameLog);
                return;
            }
            // A new mark instead of *end, so frames received in between count towards neither
            // phase.
            m_wireFirst = m_sim.ReadLog().received.size();
            BeginPhase("idle polling");
            next(Step::Idle);
            return;
        }
        case Step::WaitWindows: {
            if (!Shown(WindowTemplate::Monitor) || !Shown(WindowTemplate::FrameLog)) {
                if (inStep > kStepLimit) Fail("the monitor or the frame log window did not show");
                return;
            }
            // Counts from the clicks, not from when both windows became visible: with 1000 ms set,
            // windows that take 300 ms to show get 700 ms to settle.
            if (inStep < m_options.windowsSettle) return;
            m_wireFirst = m_sim.ReadLog().received.size();
            BeginPhase("idle polling");
            next(Step::Idle);
            return;
        }
        case Step::Idle: {
            if (inStep < m_options.idleTime) return;
            // The idle polls logged so far: what went out while the phase ran.
            EndPhase(m_wireFirst, std::nullopt);
            const test::SimLog log = m_sim.ReadLog();
            m_wireFirst = log.received.size();
            // Baseline for the echoes: if 12 register values were sent before the write, WriteTail
            // waits until there are 16.
            m_echoesBefore = log.SentCount(rsp::RegisterValue);
            BeginPhase("ratio write on CN3");
            next(Step::WaitRatioButton);
            Click(main, main_ids::BtnCn3);
            return;
        }
        case Step::WaitRatioButton: {
            if (!main.shown(main_ids::BtnRatio)) {
                if (inStep > kStepLimit) Fail("the CN3 panel did not show");
                return;
            }
            next(Step::WaitEntry);
            m_answerer.Expect(Kind::Dialog, [this](const test::Modal& modal) {
                QtControls& entry = *modal.dialog;
                entry.setText(param_ids::EditLeft, std::to_string(m_options.numerator));
                entry.setText(param_ids::EditRight, std::to_string(m_options.denominator));
                entry.setText(param_ids::EditDivisionOffset,
                              std::to_string(m_options.divisionOffset));
                entry.setSelected(param_ids::ComboUpdateMode, m_options.updateAtOrigin ? 1 : 0);
                if (auto* set =
                        qobject_cast<QAbstractButton*>(entry.widget(param_ids::BtnSetParameter))) {
                    // Comes last, once the inputs are filled.
                    set->click();
                }
                return true;
            });
            Click(main, main_ids::BtnRatio);
            return;
        }
        case Step::WaitEntry: {
            if (m_answerer.Pending()) {
                if (inStep > kStepLimit) Fail("the Parameter Setup dialog did not open");
                return;
            }
            next(Step::WaitEcho);
            return;
        }
        case Step::WaitEcho: {
            // Shows an echo only if the button held another ratio before the write; otherwise the
            // first look already matches.
            if (main.text(main_ids::BtnRatio) == ExpectedRatioText()) {
                m_echoAfterMs = MsSince(m_phaseBegan);
                next(Step::WriteTail);
            } else if (inStep > kStepLimit) {
                Fail("the ratio button never showed \"" + ExpectedRatioText() + "\"");
            }
            return;
        }
        case Step::WriteTail: {
            // m_nextLook starts at the clock's epoch, so it holds nothing back until a look has
            // come too early.
            if (inStep < m_options.writeTail || now < m_nextLook) return;
            // Closed at the first look, so the repeated log reads below fall outside the phase;
            // later looks find it closed already.
            if (m_meter.InPhase()) m_meter.EndPhase();
            const test::SimLog log = m_sim.ReadLog();
            const auto end = EndOfLast(log, m_wireFirst, cmd::RegisterWrite);
            if (!end || CountFrom(log, m_wireFirst, cmd::RegisterWrite) < kRatioWrites ||
                log.SentCount(rsp::RegisterValue) < m_echoesBefore + kRatioWrites) {
                // Only a slow machine gets here: the writes are still going out.
                if (inStep > kStepLimit) {
                    Fail("the sim did not receive and echo the ratio writes in time");
                } else {
                    // Spaces the looks about 25 ticks apart instead of reading the whole log every
                    // 2 ms.
                    m_nextLook = now + std::chrono::milliseconds(50);
                }
                return;
            }
            EndPhase(m_wireFirst, *end);
            m_step = Step::Done;
            Finish();
            return;
        }
        case Step::Done:
        case Step::Failed:
            return;
    }
}

}  // namespace vorn::bench
