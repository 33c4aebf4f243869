// vorn-bench-download: a table download, both halves (two block writes of 1027 bytes, 2054 bytes
// on the wire), from the assembled tool to vorn-sim. It prints how long the bytes took on the
// wire against the bytes times the pacer's interval, for each half and in all, and how long the
// window thread stalled meanwhile. It exits 0 whatever the figures are, and non-zero only when it
// could not run.

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QMetaEnum>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "EventLoop.h"
#include "ModalAnswerer.h"
#include "OwnQtSettings.h"
#include "ProfilingApplication.h"
#include "SimForTool.h"
#include "SimProcess.h"
#include "StallMeter.h"
#include "app/CVORNDlg.h"
#include "app/MainWindowIds.h"
#include "app/qt/AppAssembly.h"
#include "app/qt/SkinLook.h"
#include "link/BytePacer.h"
#include "qt/QtControls.h"
#include "qt/QtWindowHost.h"
#include "wire/Codes.h"

namespace {

using namespace std::chrono_literals;
using vorn::bench::StallMeter;
using vorn::test::EventLoop;
using vorn::test::Modal;
using vorn::test::ModalAnswerer;

// Both goals only go into the printed text; no result is compared with them and the exit status
// does not depend on them.
constexpr double kStallGoalMs = 16.0;
constexpr double kWireGoalPercent = 2.0;
// Length of one block write on the wire. The check of the sim's log and the ideal times both rest
// on it, so it has to follow the frame's layout if that changes.
constexpr int kBlockBytes = 1 + 2 + vorn::BlockWriteDataSize;
constexpr auto kLoadLimit = 20s;
constexpr auto kDownloadLimit = 90s;
constexpr std::size_t kKeepDeliveries = 5;
// Held as a double in milliseconds so that a fraction of a millisecond in MinGap is not cut off
// before it is multiplied by a thousand or more bytes.
const double kIntervalMs =
    std::chrono::duration<double, std::milli>(vorn::BytePacer::MinGap).count();

void PrintUsage() {
    std::puts(
        "usage: vorn-bench-download\n"
        "Runs the tool offscreen against vorn-sim, connects, selects CN1 and downloads the\n"
        "table (no report), then prints the wire time of both block writes against bytes x the\n"
        "pacer's interval, and the window thread's stalls (1 ms heartbeat) during the download.\n"
        "Set VORN_KEEP_SIM_FOLDER=1 to keep the sim's folder and log.");
}

// Boxes get their OK (the question and the results), the report's save dialog is cancelled; it
// stays armed for every modal window of the run.
class Operator {
  public:
    explicit Operator(ModalAnswerer& answerer) : m_answerer(answerer) { Arm(); }

  private:
    // The handler arms itself again after each answer, which is how one Operator covers a run of
    // boxes whose number and order are not fixed. It captures this, so the Operator must live as
    // long as modal windows can still open; main keeps it to its end.
    void Arm() {
        m_answerer.Expect(ModalAnswerer::Kind::Any, [this](const Modal& modal) {
            // Rejecting the file dialog means that no report is written. A window that is not a
            // QFileDialog goes to AnswerSafely.
            if (auto* dialog = qobject_cast<QFileDialog*>(modal.window)) {
                dialog->reject();
            } else {
                ModalAnswerer::AnswerSafely(modal);
            }
            Arm();
            return true;
        });
    }

    ModalAnswerer& m_answerer;
};

struct Half {
    double spanMs = 0;   // first byte to last byte, as the sim's reads saw them
    double idealMs = 0;  // (bytes - 1) x the interval
    std::int64_t firstUs = 0;
    std::int64_t lastUs = 0;
};

// Excess over the ideal in percent of the ideal: 102 against 100 gives 2, and a run faster than
// the ideal gives a negative figure. The ideal must not be zero.
double Percent(double measured, double ideal) {
    return 100.0 * (measured - ideal) / ideal;
}

void PrintStalls(const char* phase, const StallMeter::Figures& f,
                 const std::vector<vorn::bench::ProfilingApplication::Delivery>& longest) {
    std::printf(
        "  %-20s samples %6zu, longest %6.2f ms (at %5.0f ms; %.2f without painting), "
        "p99 %.2f, median %.2f\n",
        phase, f.samples, f.longestMs, f.longestAtMs, f.longestUnpaintedMs, f.p99Ms, f.medianMs);
    for (const auto& d : longest) {
        // valueToKey gives null for a number that has no name in the enum, such as an event type
        // registered at run time, so the printf below falls back to "event" and shows the number
        // beside it.
        const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(d.eventType);
        std::printf("      %7.2f ms  %s, %s (%d), nesting depth %d\n", d.ms, d.receiver.c_str(),
                    type ? type : "event", d.eventType, d.depth);
    }
}

// Returns the exit status, so that main can report and leave in one statement. The text goes to
// stderr and keeps stdout for the figures.
int Fail(const char* what, vorn::test::SimProcess& sim) {
    std::fprintf(stderr, "vorn-bench-download: %s\nvorn-sim said:\n%s\n", what,
                 sim.Output().c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The body returns on its first pass: the tool takes no options, so one argument of whatever
    // kind prints the usage, with status 0 for a request for help and 2 otherwise.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        PrintUsage();
        return a == "-h" || a == "--help" ? 0 : 2;
    }

    // The last argument 0 keeps a platform the caller has already set. This has to come before the
    // application object, which reads the variable when it is constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vorn::bench::ProfilingApplication app(argc, argv);
    // The file dialogs it answers keep their history out of the user's settings.
    const vorn::test::OwnQtSettings settings;
    vorn::SkinLook::Install();

    vorn::test::SimProcess sim;
    const auto toolOptions = vorn::bench::StartSimForTool(sim, "vorn-bench-download");
    if (!toolOptions) return 1;

    // Held by pointer so that the tool can be destroyed before the sim is stopped, further down.
    auto tool = std::make_unique<vorn::AppAssembly>(*toolOptions);
    ModalAnswerer answerer(tool->Windows(), {.lookEvery = 2ms});
    Operator answers(answerer);
    StallMeter meter([&app] { return app.PaintMs(); });

    if (!tool->Start()) return Fail("the main window ended during its initialisation", sim);
    // True when no modal window is up. It is used after the load box and again after the
    // completion box, so that neither is still open when the next stage begins.
    const auto settled = [&] { return QApplication::activeModalWidget() == nullptr; };
    // The box must have been counted and also closed; the count alone could let the CN1 click
    // happen while the box is still up.
    if (!EventLoop::RunUntil([&] { return answerer.BoxCount("Load Complete!!") == 1 && settled(); },
                             kLoadLimit)) {
        return Fail("no \"Load Complete!!\"; is the sim answering?", sim);
    }
    vorn::QtControls& main = tool->MainWindow().controls();
    qobject_cast<QAbstractButton*>(main.widget(vorn::main_ids::BtnCn1))->click();
    EventLoop::RunFor(500ms);  // the panel painted, the polls going

    // The click returns once the question is answered, the report's dialog cancelled and the
    // first block queued; the pacing phase runs from there to "Download Complete!!".
    meter.BeginPhase("question and dialog");
    app.BeginRecording();
    // Taken before the click, so the time printed for "Download Complete!!" includes the question
    // and the dialog as well as the transfer.
    const auto began = StallMeter::Clock::now();
    qobject_cast<QAbstractButton*>(main.widget(vorn::main_ids::BtnDownloadTable))->click();
    meter.EndPhase();
    const auto dialogLongest = app.EndRecording(kKeepDeliveries);
    meter.BeginPhase("paced download");
    app.BeginRecording();
    // The outcome is kept rather than acted on at once, so that the phase and the recording are
    // closed on a timeout too.
    const bool completed = EventLoop::RunUntil(
        [&] { return answerer.BoxCount("Download Complete!!") == 1; }, kDownloadLimit);
    const double boxAfterMs =
        std::chrono::duration<double, std::milli>(StallMeter::Clock::now() - began).count();
    meter.EndPhase();
    const auto longest = app.EndRecording(kKeepDeliveries);
    // Gives the completion box time to close before the tool is destroyed. The result is not used:
    // after 5 s the run goes on either way.
    EventLoop::RunUntil(settled, 5s);
    if (!completed) return Fail("no \"Download Complete!!\"", sim);

    // The order matters: the tool goes first, then the sim is stopped, and only then is its log
    // read, so the log is that of an ended run. The reference main is dead from here on.
    tool.reset();
    const int simStatus = sim.Stop();
    const vorn::test::SimLog log = sim.ReadLog();
    const auto blocks = log.ReceivedWith(vorn::cmd::BlockWrite);
    // The figures below index exactly two halves and assume full blocks, so a missing, repeated or
    // short write ends the run here. The count is tested first, which keeps blocks[0] and
    // blocks[1] in range.
    if (blocks.size() != 2 || blocks[0].bytes.size() != kBlockBytes ||
        blocks[1].bytes.size() != kBlockBytes) {
        return Fail("the sim's log does not hold the two block writes", sim);
    }
    std::vector<Half> halves;
    for (const auto& b : blocks) {
        Half h;
        h.firstUs = b.firstUs;
        h.lastUs = b.lastUs;
        h.spanMs = static_cast<double>(b.lastUs - b.firstUs) / 1000.0;
        // The first byte starts the clock, so 1027 bytes have 1026 gaps between them; with an
        // interval of 1 ms, for example, the ideal would be 1026 ms.
        h.idealMs = (kBlockBytes - 1) * kIntervalMs;
        halves.push_back(h);
    }
    const double totalMs = static_cast<double>(halves[1].lastUs - halves[0].firstUs) / 1000.0;
    // Counts one interval per byte, 2 x 1027 = 2054 of them, whereas the ideal of a half counts
    // the 1026 gaps inside its block.
    const double totalIdealMs = 2 * kBlockBytes * kIntervalMs;
    // The pause between the blocks, so total = first span + turnaround + second span: 1030, 5 and
    // 1030 ms make 2065 ms.
    const double turnaroundMs = static_cast<double>(halves[1].firstUs - halves[0].lastUs) / 1000.0;
    // The phases are picked by position: the dialog phase was begun first and the download last.
    // Another phase before or after them would shift what front() and back() give.
    const StallMeter::Figures dialogStalls = StallMeter::Summarise(meter.Phases().front());
    const StallMeter::Figures stalls = StallMeter::Summarise(meter.Phases().back());

    std::printf(
        "table download, both halves: %d bytes, pacer interval %.1f ms (goal: within %.0f %%)\n",
        2 * kBlockBytes, kIntervalMs, kWireGoalPercent);
    std::printf("%-8s %10s %10s %9s %14s\n", "block", "span_ms", "ideal_ms", "excess_%",
                "excess_us/byte");
    for (std::size_t i = 0; i < halves.size(); ++i) {
        const Half& h = halves[i];
        // The block labels follow from the index and are not read from the log. The last column
        // spreads the excess over the gaps: 10.26 ms over 1026 gaps is 10 us per byte.
        std::printf("%-8s %10.1f %10.1f %9.3f %14.1f\n", i == 0 ? "0x9000" : "0x9400", h.spanMs,
                    h.idealMs, Percent(h.spanMs, h.idealMs),
                    1000.0 * (h.spanMs - h.idealMs) / (kBlockBytes - 1));
    }
    std::printf(
        "%-8s %10.1f %10.1f %9.3f   (first byte to last byte, the turnaround %.1f ms "
        "between the halves included)\n",
        "total", totalMs, totalIdealMs, Percent(totalMs, totalIdealMs), turnaroundMs);
    std::printf("\"Download Complete!!\" up %.0f ms after the click\n", boxAfterMs);
    std::printf(
        "\nwindow-thread stalls (ms between event-loop turns, 1 ms heartbeat; goal: longest "
        "under %.0f ms while the blocks go out)\n",
        kStallGoalMs);
    PrintStalls("question and dialog", dialogStalls, dialogLongest);
    PrintStalls("paced download", stalls, longest);
    // The totals are optional in the log. Without them this line is left out, and the sim's exit
    // status with it.
    if (log.totals) {
        std::printf(
            "vorn-sim TOTAL rx_bytes=%llu violations=%llu min_gap_us=%lld (exit status %d)\n",
            static_cast<unsigned long long>(log.totals->rxBytes),
            static_cast<unsigned long long>(log.totals->violations),
            static_cast<long long>(log.totals->minGapUs), simStatus);
    }
    // The same figures once more as key=value pairs on a single line. The arguments must stay in
    // the order of the keys, since printf pairs them by position alone.
    std::printf(
        "RESULT half0_span_ms=%.1f half1_span_ms=%.1f half0_excess_pct=%.3f "
        "half1_excess_pct=%.3f total_ms=%.1f total_ideal_ms=%.1f total_excess_pct=%.3f "
        "turnaround_ms=%.1f longest_stall_ms=%.2f p99_stall_ms=%.2f dialog_longest_stall_ms=%.2f "
        "box_after_ms=%.0f\n",
        halves[0].spanMs, halves[1].spanMs, Percent(halves[0].spanMs, halves[0].idealMs),
        Percent(halves[1].spanMs, halves[1].idealMs), totalMs, totalIdealMs,
        Percent(totalMs, totalIdealMs), turnaroundMs, stalls.longestMs, stalls.p99Ms,
        dialogStalls.longestMs, boxAfterMs);
    return 0;
}
