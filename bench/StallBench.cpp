// vorn-bench-stall: how long the window thread stalls while the tool connects and loads, and
// while it writes a ratio, next to the gaps vorn-sim measured on the wire. It prints figures
// and exits 0; it exits non-zero only when it could not run.

#include <QEvent>
#include <QMetaEnum>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "OwnQtSettings.h"
#include "ProfilingApplication.h"
#include "SimForTool.h"
#include "SimProcess.h"
#include "StallScenario.h"
#include "app/qt/AppAssembly.h"
#include "app/qt/SkinLook.h"

namespace {

using vorn::bench::StallMeter;
using vorn::bench::StallScenario;

// This figure only appears in the printed heading. No phase is compared with it, so a run whose
// longest gap is 25 ms still exits 0.
constexpr double kGoalMs = 20.0;

void PrintUsage() {
    std::puts(
        "usage: vorn-bench-stall [--update-now] [--idle-ms N] [--windows-open]\n"
        "Runs the tool offscreen against vorn-sim: connect and load, idle polling, a ratio\n"
        "write on CN3 (\"Update at origin\" unless --update-now). Prints per phase the window\n"
        "thread's stalls (gaps between event-loop turns, 1 ms heartbeat) and vorn-sim's wire\n"
        "gaps. --windows-open: after the load, MTR and \"Frame log\" are pressed, and the\n"
        "monitor with its position plot and the frame log stay open through the other\n"
        "phases. Set VORN_KEEP_SIM_FOLDER=1 to keep the sim's folder and log.");
}

// A missing measurement becomes "-", so the table column and the key=value field stay filled and
// cannot be mistaken for a measured 0.00. A value of 1.234 gives "1.23".
std::string Ms(const std::optional<double>& ms) {
    if (!ms) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", *ms);
    return text;
}

void PrintPhase(const StallScenario::PhaseResult& r) {
    const StallMeter::Figures f = StallMeter::Summarise(r.stalls);
    // Counting in double milliseconds keeps the fraction that a whole-number duration cast would
    // drop; the rounding to whole milliseconds happens only in the format below.
    const double duration =
        std::chrono::duration<double, std::milli>(r.stalls.end - r.stalls.begin).count();
    // The field widths repeat those of the heading row in main(), so a column changed here must
    // change there too. The strings Ms() returns live until the whole call ends, which keeps their
    // c_str() pointers valid while printf reads them.
    std::printf("%-20s %8.0f %8zu %11.2f %8.0f %8.2f %10.2f %11.2f  %7zu %11s %12s %10zu\n",
                r.stalls.name.c_str(), duration, f.samples, f.longestMs, f.longestAtMs, f.p99Ms,
                f.medianMs, f.longestUnpaintedMs, r.wire.frames, Ms(r.wire.minGapMs).c_str(),
                Ms(r.wire.medianGapMs).c_str(), r.wire.violations);
}

// One line per phase for scripts: run.sh gathers these into its table.
void PrintResultLine(const StallScenario::PhaseResult& r) {
    const StallMeter::Figures f = StallMeter::Summarise(r.stalls);
    // Works on a copy because blanks separate the fields of the RESULT line: a phase called "a b"
    // has to go out as phase=a_b, or a reader splitting on blanks would see an extra field.
    std::string name = r.stalls.name;
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    std::printf(
        "RESULT phase=%s samples=%zu longest_ms=%.2f p99_ms=%.2f unpainted_ms=%.2f "
        "wire_frames=%zu wire_min_gap_ms=%s wire_median_gap_ms=%s violations=%zu\n",
        name.c_str(), f.samples, f.longestMs, f.p99Ms, f.longestUnpaintedMs, r.wire.frames,
        Ms(r.wire.minGapMs).c_str(), Ms(r.wire.medianGapMs).c_str(), r.wire.violations);
}

void PrintLongest(const StallScenario::PhaseResult& r) {
    std::printf("  %s:\n", r.stalls.name.c_str());
    if (r.longest.empty()) std::puts("    none of 1 ms or more");
    for (const auto& d : r.longest) {
        // valueToKey() returns null for a number the enum has no name for, such as an event type
        // registered at run time. The line then says "event", and the number printed after it
        // still identifies the type.
        const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(d.eventType);
        std::printf("    %7.2f ms  %s, %s (%d), nesting depth %d\n", d.ms, d.receiver.c_str(),
                    type ? type : "event", d.eventType, d.depth);
    }
}

}  // namespace

int main(int argc, char** argv) {
    StallScenario::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--update-now") {
            options.updateAtOrigin = false;
        } else if (a == "--windows-open") {
            options.windowsOpen = true;
        } else if (a == "--idle-ms" && i + 1 < argc) {
            // The ++i consumes the value, so the loop does not take it for an option. When
            // --idle-ms is the last argument, the condition above fails and the usage text with
            // exit status 2 follows.
            options.idleTime = std::chrono::milliseconds(std::atoi(argv[++i]));
        } else if (a == "-h" || a == "--help") {
            PrintUsage();
            return 0;
        } else {
            PrintUsage();
            return 2;
        }
    }

    // Has to come before the application object, which picks its platform plugin while it is
    // constructed. The final 0 leaves a value already set in the environment alone, so a run can
    // be shown on a real display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vorn::bench::ProfilingApplication app(argc, argv);
    // The file dialogs it answers keep their history out of the user's settings.
    const vorn::test::OwnQtSettings settings;
    vorn::SkinLook::Install();

    vorn::test::SimProcess sim;
    const auto toolOptions = vorn::bench::StartSimForTool(sim, "vorn-bench-stall");
    if (!toolOptions) return 1;

    // Held by pointer so that it can be destroyed at a chosen point after the event loop, while
    // the application and the sim still exist.
    auto tool = std::make_unique<vorn::AppAssembly>(*toolOptions);
    StallScenario scenario(app, *tool, sim, options);
    scenario.Begin();
    app.exec();
    // The tool closes its port before the sim goes, so the sim's totals are complete.
    tool.reset();
    // Stopped and read before the success test, so the failure path can also print what the sim
    // said.
    const int simStatus = sim.Stop();
    const vorn::test::SimLog log = sim.ReadLog();

    // A failed run leaves before anything goes to standard output, so a script gathering RESULT
    // lines gets none from it.
    if (!scenario.Succeeded()) {
        std::fprintf(stderr, "vorn-bench-stall: %s\n", scenario.Error().c_str());
        std::fprintf(stderr, "vorn-sim said:\n%s\n", sim.Output().c_str());
        return 1;
    }

    std::printf(
        "window-thread stalls (ms between event-loop turns, 1 ms heartbeat; goal: "
        "longest under %.0f ms)\n",
        kGoalMs);
    std::printf("%-20s %8s %8s %11s %8s %8s %10s %11s  %7s %11s %12s %10s\n", "phase", "time_ms",
                "samples", "longest_ms", "at_ms", "p99_ms", "median_ms", "unpainted", "frames",
                "min_gap_ms", "median_gap_ms", "violations");
    for (const auto& r : scenario.Results()) PrintPhase(r);
    std::puts(
        "(at_ms: when the longest gap ended; unpainted: the longest gap less the painting "
        "in it; frames, gaps and violations: vorn-sim's wire figures for the phase)");
    std::printf("\nStart() itself (window set-up, port open): %.2f ms\n", scenario.StartCallMs());
    std::printf(
        "\"Load Complete!!\" up %s ms after Start(); CN3 showed \"%s\" %s ms after the "
        "CN3 click\n",
        Ms(scenario.LoadBoxAfterMs()).c_str(), scenario.ExpectedRatioText().c_str(),
        Ms(scenario.EchoAfterMs()).c_str());
    // Missing totals are reported but do not fail the run, and neither does the sim's exit status,
    // which is only printed.
    if (log.totals) {
        std::printf(
            "vorn-sim TOTAL rx_bytes=%llu violations=%llu min_gap_us=%lld tx_frames=%llu "
            "(exit status %d)\n",
            static_cast<unsigned long long>(log.totals->rxBytes),
            static_cast<unsigned long long>(log.totals->violations),
            static_cast<long long>(log.totals->minGapUs),
            static_cast<unsigned long long>(log.totals->txFrames), simStatus);
    } else {
        std::printf("vorn-sim wrote no TOTAL line (exit status %d)\n", simStatus);
    }
    std::puts("\nlongest event deliveries on the window thread (no nested loop waiting inside):");
    for (const auto& r : scenario.Results()) PrintLongest(r);
    std::puts("");
    for (const auto& r : scenario.Results()) PrintResultLine(r);
    // Belongs to the run and not to a phase, so it gets its own RESULT line without a phase field.
    std::printf("RESULT start_call_ms=%.2f\n", scenario.StartCallMs());
    return 0;
}
