// vorn-bench-idle: the CPU time the tool takes while it only polls the unit, its main window
// shown. It prints figures and exits 0; it exits non-zero only when it could not run.

#include <QApplication>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "IdleScenario.h"
#include "SimForTool.h"
#include "SimProcess.h"
#include "app/qt/AppAssembly.h"
#include "app/qt/SkinLook.h"

namespace {

using vorn::bench::IdleScenario;

// Printed beside the measured figure for the reader; the exit status does not depend on it.
constexpr double kGoalPercent = 0.5;
constexpr std::size_t kPaintRows = 8;

void PrintUsage() {
    std::puts(
        "usage: vorn-bench-idle [--seconds N] [--settle-ms N] [--paint-seconds N]\n"
        "                       [--monitor shown|closed|shown-with-frame-log]\n"
        "Runs the tool against vorn-sim with its main window shown (QT_QPA_PLATFORM as set,\n"
        "offscreen when unset), answers \"Load Complete!!\", waits --settle-ms (2000), then\n"
        "measures the process's CPU time (user + system) over --seconds (30) of idle polling.\n"
        "--monitor shown: MTR is pressed before the measure (the counts and the position\n"
        "plot run); closed: MTR, then \"Close Window\"; shown-with-frame-log: MTR, then\n"
        "\"Frame log\", both windows open. Afterwards it counts paint events for\n"
        "--paint-seconds (5; 0: none).\n"
        "VORN_BENCH_X_PID=PID: the X server's process, whose CPU time is measured over the\n"
        "same span (bench/idle.sh sets it under Xvfb).");
}

// Accepts text that is a non-negative whole number from end to end. "30" passes; "30s" stops
// before the end, "" and a number too large for long long give an error, and "-1" parses but is
// refused by the last test. The value in out counts only when true is returned.
bool ReadCount(std::string_view text, long long& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out >= 0;
}

// Takes the samples by value because sorting would otherwise reorder the caller's list, which is
// in time order. An even count averages the middle pair: 1, 2, 4, 8 gives 3.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The rows arrive with the highest counts first, so cutting the list after kPaintRows keeps the
// busiest ones. The caller must pass a span above zero, as the counts are divided by it.
void PrintRows(const char* what, const std::vector<vorn::bench::PaintCounter::Row>& rows,
               double seconds) {
    std::printf("%s per second:\n", what);
    if (rows.empty()) std::puts("    none");
    for (std::size_t i = 0; i < rows.size() && i < kPaintRows; ++i) {
        std::printf("    %8.1f  %s\n", static_cast<double>(rows[i].count) / seconds,
                    rows[i].name.c_str());
    }
    if (rows.size() > kPaintRows) std::printf("    (%zu more)\n", rows.size() - kPaintRows);
}

void PrintFigures(const IdleScenario::Figures& f, IdleScenario::Monitor monitor) {
    const auto& samples = f.perSecondPercent;
    // min_element and max_element return the end iterator for an empty list, which must not be
    // dereferenced, hence the 0.
    const double low = samples.empty() ? 0 : *std::min_element(samples.begin(), samples.end());
    const double high = samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
    std::printf("platform %s, monitor %s\n", qPrintable(QApplication::platformName()),
                IdleScenario::MonitorName(monitor));
    std::printf("idle polling for %.1f s: CPU %.1f ms, %.3f %% of a core (goal: under %.1f %%)\n",
                f.seconds, f.cpuMs, f.cpuPercent, kGoalPercent);
    // A negative figure means that the X server was not measured, while 0 is a real result and is
    // printed.
    if (f.xCpuPercent >= 0) {
        std::printf("the X server over the same span: %.3f %% of a core\n", f.xCpuPercent);
    }
    std::printf("per second: min %.3f %%, median %.3f %%, max %.3f %%\n", low, Median(samples),
                high);
    std::printf(
        "wake-ups %.1f per second; vorn-sim received %zu idle polls (%.1f/s), sent %zu "
        "position reports\n",
        f.wakeupsPerSecond, f.polls, static_cast<double>(f.polls) / f.seconds, f.reports);
    // The span stays 0 when the paint count was turned off, so this test also guards the divisions
    // by it.
    if (f.paintSeconds > 0) {
        std::printf("\npaint events over %.1f s: %.1f per second\n", f.paintSeconds,
                    static_cast<double>(f.totalPaints) / f.paintSeconds);
        PrintRows("paint events by widget", f.paints, f.paintSeconds);
        PrintRows("window updates flushed", f.flushes, f.paintSeconds);
    }
    // One line for scripts: idle.sh gathers these into its table.
    const std::string xPercent =
        f.xCpuPercent >= 0 ? QString::number(f.xCpuPercent, 'f', 3).toStdString() : "-";
    // Every key is printed in every run, so the columns stay put for a script: an unknown X figure
    // appears as "-" and a paint count that was not made as 0.0.
    std::printf(
        "RESULT platform=%s monitor=%s seconds=%.1f cpu_ms=%.1f cpu_percent=%.3f "
        "x_cpu_percent=%s min_percent=%.3f median_percent=%.3f max_percent=%.3f wakeups_per_s=%.1f "
        "polls_per_s=%.1f paints_per_s=%.1f\n",
        qPrintable(QApplication::platformName()), IdleScenario::MonitorName(monitor), f.seconds,
        f.cpuMs, f.cpuPercent, xPercent.c_str(), low, Median(samples), high, f.wakeupsPerSecond,
        static_cast<double>(f.polls) / f.seconds,
        f.paintSeconds > 0 ? static_cast<double>(f.totalPaints) / f.paintSeconds : 0.0);
}

// The options to measure with, or the exit status when there is nothing to measure: 0 after
// the help, 2 after a wrong argument.
std::variant<IdleScenario::Options, int> ParseArguments(int argc, char** argv) {
    // Starts from the defaults of Options, and each argument replaces one of them. If an option is
    // given twice, the last one holds.
    IdleScenario::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Empty after the last argument. ReadCount refuses the empty text, so an option without
        // its value ends in the usage branch instead of reading past argv.
        const std::string_view next = i + 1 < argc ? argv[i + 1] : "";
        long long n = 0;
        const bool count = ReadCount(next, n);
        // Another word after --monitor falls through to the usage. Monitor::NotOpened has no word
        // of its own: it is what remains when the option is left out.
        if (a == "--monitor" &&
            (next == "shown" || next == "closed" || next == "shown-with-frame-log")) {
            options.monitor = next == "shown"    ? IdleScenario::Monitor::Shown
                              : next == "closed" ? IdleScenario::Monitor::Closed
                                                 : IdleScenario::Monitor::ShownWithFrameLog;
        } else if (a == "--seconds" && count && n > 0) {
            // At least one second is required here, while --settle-ms and --paint-seconds also
            // take 0.
            options.measure = std::chrono::seconds(n);
        } else if (a == "--settle-ms" && count) {
            options.settle = std::chrono::milliseconds(n);
        } else if (a == "--paint-seconds" && count) {
            options.paintCount = std::chrono::seconds(n);
        } else {
            // Help is recognised only where an option is expected, and it shares this branch with
            // wrong arguments; the status tells the two apart.
            PrintUsage();
            return a == "-h" || a == "--help" ? 0 : 2;
        }
        ++i;  // every option takes a value
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = ParseArguments(argc, argv);
    // The variant holds an int only when there is nothing to measure, so past this line std::get
    // for the options cannot throw.
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const IdleScenario::Options& options = std::get<IdleScenario::Options>(parsed);

    // Must precede QApplication, which chooses its platform on construction; the 0 leaves a value
    // from the environment in force.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    vorn::SkinLook::Install();

    vorn::test::SimProcess sim;
    const auto toolOptions = vorn::bench::StartSimForTool(sim, "vorn-bench-idle");
    if (!toolOptions) return 1;

    auto tool = std::make_unique<vorn::AppAssembly>(*toolOptions);
    IdleScenario scenario(*tool, sim, options);
    // Only sets the timers going. The scenario itself runs inside exec(), which returns once the
    // scenario asks the application to exit.
    scenario.Begin();
    app.exec();
    // The scenario still refers to the tool and the sim, so after this only its stored outcome may
    // be used: Succeeded, Error and Results read nothing but its own members.
    tool.reset();
    sim.Stop();

    if (!scenario.Succeeded()) {
        std::fprintf(stderr, "vorn-bench-idle: %s\n", scenario.Error().c_str());
        std::fprintf(stderr, "vorn-sim said:\n%s\n", sim.Output().c_str());
        return 1;
    }
    PrintFigures(scenario.Results(), options.monitor);
    return 0;
}
