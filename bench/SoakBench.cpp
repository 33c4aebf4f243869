// vorn-bench-soak: the assembled tool (offscreen, its real port) against vorn-sim with the
// sim's faults switched on and off for a set time, while a driver works the window as an
// operator does. It prints what happened, the resident memory over time and whether the goals
// were met, and exits 0; it exits non-zero only when it could not run.

#include <QApplication>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "SimForTool.h"
#include "SimProcess.h"
#include "SoakBenchAnswers.h"
#include "SoakBenchScenario.h"
#include "SoakBenchSim.h"
#include "app/qt/AppAssembly.h"
#include "app/qt/SkinLook.h"

namespace {

using vorn::bench::SoakBenchScenario;

// Compared with the distance between the highest and the lowest reading, not with the growth from
// start to end, so a rise that falls back again counts too.
constexpr double kFlatGoalMb = 1.0;
constexpr double kSettleSeconds = 60.0;  // resident memory is judged after the first minute

void PrintUsage() {
    std::puts(
        "usage: vorn-bench-soak [--minutes N] [--sim PATH] [--pixmap-cache-kb KB]\n"
        "Runs the tool offscreen against vorn-sim for N minutes (60; fractions allowed), in\n"
        "rounds: operating without faults, with stray bytes, with lost response bytes, then a\n"
        "silence, a pulled cable and a withheld final progress report, each followed by a\n"
        "quiet moment at which the tool's model is compared with the sim's memory. --sim runs\n"
        "another vorn-sim (a copy, so a rebuild meanwhile changes nothing). Prints the figures\n"
        "and the goals: no crash, resident memory flat within 1 MB after the first minute at\n"
        "the quiet moments, every fault noticed, the window never stuck busy. --pixmap-cache-kb\n"
        "sets the limit of Qt's pixmap cache (the tool's own, none, unless told).");
}

// %llu needs an unsigned long long, and std::uint64_t may be another type of the same size
// (unsigned long on 64-bit Linux), so counts pass through this cast on their way to printf.
unsigned long long U(std::uint64_t value) {
    return static_cast<unsigned long long>(value);
}

// The lowest and highest reading of one memory figure, in MB. With no sample after the first
// minute both ends stay 0 and so does Range(), so judged has to be tested before a verdict is
// drawn from it.
struct ResidentRange {
    // The last reading before the settle time, since each earlier one is overwritten; it takes no
    // part in the range.
    double firstMinuteMb = 0;
    double lowMb = 0;
    double highMb = 0;
    bool judged = false;
    double Range() const { return highMb - lowMb; }
};

using Sample = SoakBenchScenario::Figures::Resident;
// One figure of a memory sample in kB, or nothing when the sample has none.
using MemoryFigure = std::optional<std::uint64_t> (*)(const Sample&);

// This and the next three readers share the signature of MemoryFigure, so RangeAfterSettling can
// work on whichever figure it is given.
std::optional<std::uint64_t> AsSampled(const Sample& s) {
    return s.kb;
}
// Empty for samples taken without malloc_trim, which the range then leaves out; a quiet sample has
// a value here.
std::optional<std::uint64_t> Trimmed(const Sample& s) {
    return s.trimmedKb;
}
std::optional<std::uint64_t> Anonymous(const Sample& s) {
    return s.anonymousKb;
}
std::optional<std::uint64_t> HeapInUse(const Sample& s) {
    return s.heapKb;
}

// The range of a figure over the samples after the first minute.
ResidentRange RangeAfterSettling(const SoakBenchScenario::Figures& f,
                                 const std::vector<Sample>& samples, MemoryFigure figure) {
    // Readings of 50 MB at 50 s, 52 MB at 60 s and 51.5 MB at 70 s give firstMinuteMb 50, low
    // 51.5, high 52 and a range of 0.5. A run of 90 s has samples past the first minute but is
    // still not judged, as it ran for less than 120 s.
    ResidentRange r;
    bool any = false;
    for (const auto& sample : samples) {
        const std::optional<std::uint64_t> kb = figure(sample);
        if (!kb) continue;
        const double mb = static_cast<double>(*kb) / 1024.0;
        if (sample.seconds < kSettleSeconds) {
            r.firstMinuteMb = mb;
            continue;
        }
        // The first settled reading sets both ends. Taking the minimum against the default of 0
        // would hold the low end at 0 for good.
        r.lowMb = any ? std::min(r.lowMb, mb) : mb;
        r.highMb = any ? std::max(r.highMb, mb) : mb;
        any = true;
    }
    // Judged on at least a minute of samples after the first.
    r.judged = any && f.ranMs / 1000.0 >= 2 * kSettleSeconds;
    return r;
}

// The injected count comes from the sim's log and the others from the scenario, so injected can be
// far higher: one stray-byte episode covers a whole phase. The mean is the total over the noticed
// ones, with 0 printed when there are none to divide by. For stray and lost bytes both times stay
// 0, because their check raises the noticed count without adding a time.
void PrintFault(const char* name, const SoakBenchScenario::FaultFigures& f, std::uint64_t injected,
                const char* noticedAs) {
    std::printf("  %-24s %10llu %9llu %9llu %10llu  %-32s %8.0f %8.0f\n", name, U(injected),
                U(f.episodes), U(f.noticed), U(f.notJudged), noticedAs,
                f.noticed ? f.totalNoticeMs / static_cast<double>(f.noticed) : 0.0,
                f.longestNoticeMs);
}

// Prints what was measured and leaves the verdicts on memory, faults and busy time to PrintGoals.
void PrintFigures(const SoakBenchScenario::Figures& f, const vorn::bench::SoakBenchSim& sim,
                  const vorn::bench::SoakBenchAnswers& answers, double askedMinutes) {
    const auto& seen = sim.Seen();
    std::printf("soak of %.1f min (asked for %.1f), %llu rounds\n\n", f.ranMs / 60000.0,
                askedMinutes, U(f.rounds));
    std::printf("  %-24s %10s %9s %9s %10s  %-32s %8s %8s\n", "fault", "injected", "episodes",
                "noticed", "not judged", "noticed as", "mean_ms", "max_ms");
    // The indexes follow FaultOf in the scenario: 0 stray, 1 lost, 2 silence, 3 pulled cable, 4
    // withheld report. kFaultNames in PrintGoals relies on the same order, so a new fault has to
    // be added in all three places.
    PrintFault("stray bytes", f.faults[0], seen.strayBytes, "unit's values at the check after");
    PrintFault("lost response bytes", f.faults[1], seen.lostBytes,
               "unit's values at the check after");
    PrintFault("silence", f.faults[2], seen.silences, "link lost");
    PrintFault("pulled cable", f.faults[3], seen.pulls, "link lost");
    PrintFault("withheld final report", f.faults[4], seen.withheldFinals, "transfer timed out");
    std::printf("  (injected: as the sim logged them; the times run from the fault to the\n");
    std::printf("   window's state; link losses while stray / lost bytes were on: %llu / %llu)\n",
                U(f.faults[0].linkLosses), U(f.faults[1].linkLosses));
    std::puts(
        "  (stray and lost bytes are noticed when the check after them finds the model holding\n"
        "   the unit's values, and missed when it does not; with no check after them (the window\n"
        "   not quiet within the limit) they are not judged. A silence or a pulled cable is\n"
        "   noticed by a link loss, a withheld report by the transfer's timeout, each within\n"
        "   60 s; one that met a window already stuck busy is not judged, as that goal counts "
        "it)\n");

    std::printf("link losses noticed %llu; Connect pressed %llu times, %llu connected\n",
                U(f.linkLosses), U(f.connectClicks), U(f.reconnects));
    std::printf("operator's commands done:");
    // RunAction fills actionsDone by the enumerator's value, so casting the index back to Action
    // gives the matching name.
    for (std::size_t a = 0; a < SoakBenchScenario::kActions; ++a) {
        std::printf("%s %s %llu", a == 0 ? "" : ",",
                    SoakBenchScenario::NameOf(static_cast<SoakBenchScenario::Action>(a)),
                    U(f.actionsDone[a]));
    }
    std::printf("; skipped %llu, not finished %llu; faults not injected %llu\n",
                U(f.actionsSkipped), U(f.actionsUnfinished), U(f.faultsNotInjected));
    std::puts("boxes the window showed:");
    // The boxes sit in a std::map keyed by text, so they come out in the order of their text, not
    // of their counts.
    for (const auto& [text, count] : answers.Boxes())
        std::printf("  %6llu  %s\n", U(count), text.c_str());
    std::printf("modal windows answered %llu\n\n", U(answers.Windows()));

    std::printf(
        "model checks at quiet moments %llu, missed %llu, model held what the unit did "
        "not: %llu\n",
        U(f.checks), U(f.checksMissed), U(f.mismatches));
    for (const std::string& note : f.mismatchNotes) std::printf("  %s\n", note.c_str());
    std::printf(
        "longest busy %.1f s (stuck beyond %.1f s: %llu); longest table memory save mode "
        "%.1f s\n",
        f.longestBusyMs / 1000.0,
        static_cast<double>(SoakBenchScenario::kStuckBusy.count()) / 1000.0, U(f.stuckBusy),
        f.longestSaveModeMs / 1000.0);
    for (const std::string& note : f.stuckNotes) std::printf("  stuck: %s\n", note.c_str());
    std::printf("vorn-sim: %llu frames received, %llu sent; controls taken %llu, refused %llu\n",
                U(seen.framesReceived), U(seen.framesSent), U(seen.controlsTaken),
                U(seen.controlsRefused));
    const std::string shortest =
        seen.shortestGapUs ? std::to_string(*seen.shortestGapUs) + " us" : std::string("-");
    std::printf(
        "  gaps under 10 ms before a received byte: %llu, %llu of them 0 (the byte came "
        "in one read with the one before); the shortest other gap %s\n\n",
        U(seen.violations), U(seen.violationsInOneRead), shortest.c_str());

    std::puts("memory once a minute (MB): resident as sampled, resident after malloc_trim(0),");
    std::puts("the resident part no file backs (heap, stacks; not the libraries' code), and the");
    std::puts("heap in use (allocated, not freed), and of that the text the frame log holds");
    for (const auto& sample : f.resident) {
        // Of the regular samples one in six is trimmed, which gives about a line a minute. The
        // last sample is recognised by its address and printed even without a trimmed value, so
        // the table reaches the end of the run.
        if (!sample.trimmedKb && &sample != &f.resident.back()) continue;
        char trimmed[16] = "-";
        if (sample.trimmedKb)
            std::snprintf(trimmed, sizeof trimmed, "%.2f",
                          static_cast<double>(*sample.trimmedKb) / 1024.0);
        std::printf("  %6.1f min  %8.2f  %8s  %8.2f  %8.2f  %8.2f\n", sample.seconds / 60.0,
                    static_cast<double>(sample.kb) / 1024.0, trimmed,
                    static_cast<double>(sample.anonymousKb) / 1024.0,
                    static_cast<double>(sample.heapKb) / 1024.0,
                    static_cast<double>(sample.frameLogKb) / 1024.0);
    }
    std::puts("the same at quiet moments (the model checks), after malloc_trim(0), every sixth:");
    for (std::size_t i = 0; i < f.quiet.size(); ++i) {
        // Keeps every sixth sample and the last one: of 15 quiet samples, those at 0, 6, 12 and 14
        // are printed.
        if (i % 6 != 0 && i + 1 != f.quiet.size()) continue;
        const Sample& sample = f.quiet[i];
        // The empty string fills the as-sampled column. These readings were taken after
        // malloc_trim, so kb belongs under the trimmed column of the table above.
        std::printf("  %6.1f min  %8s  %8.2f  %8.2f  %8.2f  %8.2f\n", sample.seconds / 60.0, "",
                    static_cast<double>(sample.kb) / 1024.0,
                    static_cast<double>(sample.anonymousKb) / 1024.0,
                    static_cast<double>(sample.heapKb) / 1024.0,
                    static_cast<double>(sample.frameLogKb) / 1024.0);
    }
}

// The memory goals are decided by the samples from quiet moments; the regular ones are shown
// without a verdict. A missed goal is only printed and does not reach the exit status.
void PrintGoals(const SoakBenchScenario::Figures& f) {
    // These two ranges feed only the RESULT line at the end.
    const ResidentRange raw = RangeAfterSettling(f, f.resident, AsSampled);
    const ResidentRange trimmed = RangeAfterSettling(f, f.resident, Trimmed);
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::puts("\ngoals:");
    // Getting here is the evidence: a crash would have ended the process, and main returns earlier
    // when the scenario reports an error.
    std::puts("  no crash: met (the run came to its end)");
    const std::pair<const char*, MemoryFigure> quietFigures[] = {
        {"resident memory", Trimmed},
        {"resident memory no file backs", Anonymous},
        {"heap in use", HeapInUse}};
    for (const auto& [name, figure] : quietFigures) {
        const ResidentRange r = RangeAfterSettling(f, f.quiet, figure);
        // Without settled samples the range would be 0 and pass for a met goal, so judged is
        // looked at first.
        if (!r.judged) {
            std::printf("  %s flat at quiet moments: not judged (run under 2 min)\n", name);
            continue;
        }
        std::printf(
            "  %s flat at quiet moments after the first minute: %.2f .. %.2f MB, range %.2f MB "
            "(goal within %.1f MB): %s\n",
            name, r.lowMb, r.highMb, r.Range(), kFlatGoalMb, verdict(r.Range() <= kFlatGoalMb));
    }
    // Shown for what a dialog open at that moment costs; growth shows in the figures above.
    const std::pair<const char*, MemoryFigure> sampledFigures[] = {
        {"resident memory as sampled", AsSampled},
        {"resident memory after malloc_trim", Trimmed},
        {"resident memory no file backs", Anonymous},
        {"heap in use", HeapInUse}};
    for (const auto& [name, figure] : sampledFigures) {
        const ResidentRange r = RangeAfterSettling(f, f.resident, figure);
        if (!r.judged) continue;
        std::printf(
            "  (not judged) %s every 10 s after the first minute: %.2f .. %.2f MB, "
            "range %.2f MB\n",
            name, r.lowMb, r.highMb, r.Range());
    }
    // Each episode has to be either noticed or set aside. With 10 episodes, 8 noticed and 1 not
    // judged the sum is 9, so the goal is missed. A fault without episodes passes, as 0 equals 0.
    bool everyFault = true;
    for (const auto& fault : f.faults)
        everyFault = everyFault && fault.noticed + fault.notJudged == fault.episodes;
    std::printf("  every fault noticed (of those judged): %s\n", verdict(everyFault));
    std::printf("  never stuck busy: %s\n", verdict(f.stuckBusy == 0));
    std::printf("  the model never held a value the unit did not send: %s\n",
                verdict(f.mismatches == 0));

    // One line for scripts.
    std::printf(
        "RESULT minutes=%.1f rounds=%llu link_losses=%llu reconnects=%llu checks=%llu "
        "mismatches=%llu stuck_busy=%llu longest_busy_s=%.1f rss_first_minute_mb=%.2f "
        "rss_low_mb=%.2f rss_high_mb=%.2f trimmed_low_mb=%.2f trimmed_high_mb=%.2f "
        "anonymous_range_mb=%.2f heap_range_mb=%.2f quiet_resident_range_mb=%.2f "
        "quiet_heap_range_mb=%.2f",
        f.ranMs / 60000.0, U(f.rounds), U(f.linkLosses), U(f.reconnects), U(f.checks),
        U(f.mismatches), U(f.stuckBusy), f.longestBusyMs / 1000.0, raw.firstMinuteMb, raw.lowMb,
        raw.highMb, trimmed.lowMb, trimmed.highMb,
        RangeAfterSettling(f, f.resident, Anonymous).Range(),
        RangeAfterSettling(f, f.resident, HeapInUse).Range(),
        RangeAfterSettling(f, f.quiet, Trimmed).Range(),
        RangeAfterSettling(f, f.quiet, HeapInUse).Range());
    static constexpr const char* kFaultNames[] = {"stray", "lost", "silence", "pulled", "withheld"};
    // Printed as noticed over judged episodes: 10 episodes with 8 noticed and 1 not judged give
    // 8/9.
    for (std::size_t i = 0; i < f.faults.size(); ++i) {
        std::printf(" %s=%llu/%llu", kFaultNames[i], U(f.faults[i].noticed),
                    U(f.faults[i].episodes - f.faults[i].notJudged));
    }
    // Ends the RESULT line, which the printf calls above left open so that it stays one line.
    std::puts("");
}

}  // namespace

// Sets up the sim, the tool, the answers and the scenario in that order, since each needs what was
// built before it. Returns 2 for arguments it cannot use, 1 when the run could not be set up or
// broke off, and 0 otherwise.
int main(int argc, char** argv) {
    double minutes = 60;
    int pixmapCacheKb = -1;  // the tool's limit unless told
    std::string simPath = vorn::test::SimProcess::DefaultSimPath();
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // An option given last, without its value, fails the test on i + 1, falls through to the
        // final else and ends with the usage text and status 2.
        if (a == "--minutes" && i + 1 < argc) {
            minutes = std::atof(argv[++i]);
            // atof gives 0 for text that does not begin with a number, so such text is turned down
            // here together with 0 and negative values.
            if (minutes <= 0) {
                PrintUsage();
                return 2;
            }
        } else if (a == "--sim" && i + 1 < argc) {
            simPath = argv[++i];
        } else if (a == "--pixmap-cache-kb" && i + 1 < argc) {
            // Only values from 0 up are applied below, so a negative number leaves the tool's own
            // limit in force.
            pixmapCacheKb = std::atoi(argv[++i]);
        } else if (a == "-h" || a == "--help") {
            PrintUsage();
            return 0;
        } else {
            PrintUsage();
            return 2;
        }
    }

    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed. The last argument of 0 keeps a value already in the environment, so the run can
    // be shown on a real display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    vorn::SkinLook::Install();
    // Follows Install, so that a limit set there would not replace the one asked for.
    if (pixmapCacheKb >= 0) QPixmapCache::setCacheLimit(pixmapCacheKb);

    // Declared before the sim and the tool and so destroyed after them. Its destructor removes the
    // folder with the files they use.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fputs("vorn-bench-soak: cannot make a temporary folder\n", stderr);
        return 1;
    }
    const auto path = [&folder](const char* name) {
        return folder.filePath(QString::fromLatin1(name)).toStdString();
    };
    vorn::bench::SoakBenchSim sim(folder.path().toStdString(), simPath);
    // The tool is built from these options, so the sim must be running and its port written to the
    // file by then.
    const auto toolOptions = vorn::bench::StartSimForTool(sim.Process(), "vorn-bench-soak");
    if (!toolOptions) return 1;

    // Held by pointer so that it can be destroyed by hand ahead of the sim, before the end of
    // main.
    auto tool = std::make_unique<vorn::AppAssembly>(*toolOptions);
    // The paths go in the order of the Files members: table memory, table report, configuration.
    // All three are strings, so a swapped pair would still compile.
    vorn::bench::SoakBenchAnswers answers(
        tool->Windows(), {path("table.mem"), path("report.comp"), path("configuration.dat")});
    // The length is cut to whole milliseconds: 1.5 minutes become 90000.
    SoakBenchScenario scenario(
        *tool, sim, answers,
        {std::chrono::milliseconds(static_cast<long long>(minutes * 60'000.0))});
    std::printf("vorn-bench-soak: %.1f minutes against %s\n", minutes, simPath.c_str());
    // Written to a file or a pipe, stdout is buffered in blocks, and this line would otherwise
    // stay unseen for a long time.
    std::fflush(stdout);
    // Begin only starts the driver's timer and posts the start of the tool. The run itself takes
    // place inside exec, which returns once the scenario has posted quit.
    scenario.Begin();
    app.exec();
    // The tool closes its port before the sim goes.
    tool.reset();
    const int simStatus = sim.Process().Stop();

    // A run that broke off gets no figures and no goals. The sim's own output is printed instead,
    // to help find the cause.
    if (!scenario.Succeeded()) {
        std::fprintf(stderr, "vorn-bench-soak: %s\n", scenario.Error().c_str());
        std::fprintf(stderr, "vorn-sim said:\n%s\n", sim.Process().Output().c_str());
        return 1;
    }
    std::puts("");
    PrintFigures(scenario.Results(), sim, answers, minutes);
    std::printf("vorn-sim exit status %d\n", simStatus);
    PrintGoals(scenario.Results());
    return 0;
}
