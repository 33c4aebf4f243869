// vorn-bench-soak: the assembled tool (offscreen, its real port) against vorn-sim with the
// sim's faults switched on and off for a set time, while a driver works the window as an
// operator does. It prints what happened, the resident memory over time and whether the goals
// were met, and exits 0; it exits non-zero only when it could not run.

#include <QApplication>
#include <QDir>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "OwnQtSettings.h"
#include "SimForTool.h"
#include "SimProcess.h"
#include "SoakBenchAnswers.h"
#include "SoakBenchCli.h"
#include "SoakBenchScenario.h"
#include "SoakBenchSim.h"
#include "app/qt/AppAssembly.h"
#include "app/qt/SkinLook.h"

namespace {

using vorn::bench::SoakBenchCli;
using vorn::bench::SoakBenchScenario;

// Widest spread between the lowest and highest settled sample that still counts as flat.
// PrintGoals compares with <=, so a range of exactly 1.0 MB is met.
constexpr double kFlatGoalMb = 1.0;
constexpr double kSettleSeconds = 60.0;  // resident memory is judged after the first minute

void PrintUsage() {
    std::puts(
        "usage: vorn-bench-soak [--minutes N] [--sim PATH] [--cli PATH] [--pixmap-cache-kb KB]\n"
        "Runs the tool offscreen against vorn-sim for N minutes (60; fractions allowed), in\n"
        "rounds: operating without faults, with stray bytes, with lost response bytes, then a\n"
        "silence, a pulled cable and a withheld final progress report, each followed by a\n"
        "quiet moment at which the tool's model is compared with the sim's memory. Beside it\n"
        "vorn-cli works a second vorn-sim with the same kinds of faults, one operation after\n"
        "the other, each result checked against that sim's memory. --sim and --cli run another\n"
        "vorn-sim and vorn-cli (copies, so a rebuild meanwhile changes nothing). Prints the\n"
        "figures and the goals: no crash, resident memory flat within 1 MB after the first\n"
        "minute at the quiet moments, every fault noticed, the window never stuck busy, and\n"
        "vorn-cli never a wrong value nor a failure its faults do not explain.\n"
        "--pixmap-cache-kb sets the limit of Qt's pixmap cache (the tool's own, none, unless\n"
        "told).");
}

// printf does no conversion of its own, and std::uint64_t is unsigned long on some platforms and
// unsigned long long on others. Counters go through this cast so that they match %llu on either.
unsigned long long U(std::uint64_t value) {
    return static_cast<unsigned long long>(value);
}

// The spread of one memory figure over a run, in MB. The bounds stay 0 until a sample at or after
// kSettleSeconds sets them, so Range() gives 0 for a run without one; read `judged` before taking
// a small range for a flat one.
struct ResidentRange {
    double firstMinuteMb = 0;
    double lowMb = 0;
    double highMb = 0;
    bool judged = false;
    double Range() const { return highMb - lowMb; }
};

using Sample = SoakBenchScenario::Figures::Resident;
// One figure of a memory sample in kB, or nothing when the sample has none.
using MemoryFigure = std::optional<std::uint64_t> (*)(const Sample&);

// The plain kB figure is wrapped in an optional only to fit MemoryFigure, so it has a value for
// each sample.
std::optional<std::uint64_t> AsSampled(const Sample& s) {
    return s.kb;
}
// May be empty. RangeAfterSettling then leaves the sample out, where a 0 in its place would drag
// the lower bound down.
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
    // Worked through: 40960 kB at 50 s, 41472 kB at 60 s and 42496 kB at 70 s give firstMinuteMb
    // 40.0, lowMb 40.5, highMb 41.5 and so a range of 1.0. The result is judged only if such
    // settled samples exist and the run lasted 120 s or more; a run of 119.9 s still gets its
    // bounds filled in, but no verdict.
    ResidentRange r;
    bool any = false;
    for (const auto& sample : samples) {
        const std::optional<std::uint64_t> kb = figure(sample);
        if (!kb) continue;
        const double mb = static_cast<double>(*kb) / 1024.0;
        // Each early sample overwrites the one before, so firstMinuteMb ends as the last figure
        // taken before 60 s. A sample at exactly 60.0 s already belongs to the judged range.
        if (sample.seconds < kSettleSeconds) {
            r.firstMinuteMb = mb;
            continue;
        }
        // The first settled sample sets both bounds. Taking the minimum against the initial 0
        // would leave lowMb at 0 for the whole run.
        r.lowMb = any ? std::min(r.lowMb, mb) : mb;
        r.highMb = any ? std::max(r.highMb, mb) : mb;
        any = true;
    }
    // Judged on at least a minute of samples after the first.
    r.judged = any && f.ranMs / 1000.0 >= 2 * kSettleSeconds;
    return r;
}

// One row of the fault table. `injected` is passed apart from the rest because it comes from the
// sim's log, while the other counts are the scenario's own.
void PrintFault(const char* name, const SoakBenchScenario::FaultFigures& f, std::uint64_t injected,
                const char* noticedAs) {
    // The mean covers noticed episodes only: 3 noticed with 4500 ms in total print 1500. With none
    // noticed it prints 0 instead of dividing by zero.
    std::printf("  %-24s %10llu %9llu %9llu %10llu  %-32s %8.0f %8.0f\n", name, U(injected),
                U(f.episodes), U(f.noticed), U(f.notJudged), noticedAs,
                f.noticed ? f.totalNoticeMs / static_cast<double>(f.noticed) : 0.0,
                f.longestNoticeMs);
}

// Brings three sources together: the scenario's figures, what the sim logged, and the boxes and
// windows the answerer counted. main calls it after the event loop has ended and both sims have
// stopped, so the numbers no longer move while they are printed.
void PrintFigures(const SoakBenchScenario::Figures& f, const vorn::bench::SoakBenchSim& sim,
                  const vorn::bench::SoakBenchAnswers& answers, double askedMinutes) {
    const auto& seen = sim.Seen();
    std::printf("soak of %.1f min (asked for %.1f), %llu rounds\n\n", f.ranMs / 60000.0,
                askedMinutes, U(f.rounds));
    std::printf("  %-24s %10s %9s %9s %10s  %-32s %8s %8s\n", "fault", "injected", "episodes",
                "noticed", "not judged", "noticed as", "mean_ms", "max_ms");
    // The faults are told apart by position alone: 0 stray, 1 lost, 2 silence, 3 pulled, 4
    // withheld. kFaultNames in PrintGoals relies on the same order, so a change to one must be
    // made in the other.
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
    // The index serves both as the Action value handed to NameOf and as the place in actionsDone,
    // so the two have to stay in step. The comma goes before each entry but the first, which
    // leaves none trailing.
    for (std::size_t a = 0; a < SoakBenchScenario::kActions; ++a) {
        std::printf("%s %s %llu", a == 0 ? "" : ",",
                    SoakBenchScenario::NameOf(static_cast<SoakBenchScenario::Action>(a)),
                    U(f.actionsDone[a]));
    }
    std::printf("; skipped %llu, not finished %llu; faults not injected %llu\n",
                U(f.actionsSkipped), U(f.actionsUnfinished), U(f.faultsNotInjected));
    std::puts("boxes the window showed:");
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
    // shortestGapUs is empty when no such gap was recorded. A dash is printed then, since a 0
    // would read as a measured gap.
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
        // Samples without a trimmed figure are skipped, except the last, so the table shows where
        // the run ended. Comparing addresses finds that last one because `sample` is a reference
        // into the vector; a copy would match nothing.
        if (!sample.trimmedKb && &sample != &f.resident.back()) continue;
        // The dash remains only in a final row that has no trimmed figure.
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
        // Prints indexes 0, 6, 12 and so on, and the last one besides: 15 samples give rows 0, 6,
        // 12 and 14.
        if (i % 6 != 0 && i + 1 != f.quiet.size()) continue;
        const Sample& sample = f.quiet[i];
        // The column for memory as sampled is left blank and kb goes under the trimmed one,
        // because these samples were taken after malloc_trim(0). The remaining columns line up
        // with the table above.
        std::printf("  %6.1f min  %8s  %8.2f  %8.2f  %8.2f  %8.2f\n", sample.seconds / 60.0, "",
                    static_cast<double>(sample.kb) / 1024.0,
                    static_cast<double>(sample.anonymousKb) / 1024.0,
                    static_cast<double>(sample.heapKb) / 1024.0,
                    static_cast<double>(sample.frameLogKb) / 1024.0);
    }
}

// Adds up the counts of all operations. The "all" row, the two vorn-cli goals and the RESULT line
// take their numbers from this one sum, so they agree with each other.
SoakBenchCli::OperationFigures CliTotal(const SoakBenchCli::Figures& c) {
    SoakBenchCli::OperationFigures total;
    for (const auto& f : c.operations) {
        total.runs += f.runs;
        total.successes += f.successes;
        total.explained += f.explained;
        total.unexplained += f.unexplained;
        total.wrongValues += f.wrongValues;
    }
    return total;
}

// `sim` has to be the one vorn-cli worked against, not the window's. main has its log read just
// before this call, and the injected counts below come from there.
void PrintCliFigures(const SoakBenchCli::Figures& c, const vorn::bench::SoakBenchSim& sim) {
    const auto& seen = sim.Seen();
    std::printf("\nvorn-cli beside the window, on a vorn-sim of its own: %.1f min, %llu rounds\n",
                c.ranMs / 60000.0, U(c.rounds));
    std::printf("  fault phases:");
    // Starts at 1 because phase 0 is not one of the fault phases listed here. The comma test
    // therefore compares with 1 as well.
    for (std::size_t p = 1; p < SoakBenchCli::kPhases; ++p) {
        std::printf("%s %s %llu", p == 1 ? "" : ",",
                    SoakBenchCli::NameOf(static_cast<SoakBenchCli::Phase>(p)), U(c.episodes[p]));
    }
    std::printf("; not injected %llu\n", U(c.faultsNotInjected));
    std::puts("  (a silence and a pull meet a run under way, every other round a download)");
    std::printf(
        "  injected as its sim logged them: %llu stray bytes, %llu lost, %llu silences, %llu "
        "pulls,\n  %llu final reports withheld\n",
        U(seen.strayBytes), U(seen.lostBytes), U(seen.silences), U(seen.pulls),
        U(seen.withheldFinals));
    std::printf("  %-16s %8s %10s %10s %12s %13s\n", "operation", "runs", "successes", "explained",
                "unexplained", "wrong values");
    // Shared by the single operations and the total, so that the columns stay aligned under the
    // heading; a change of widths has to be made in both places.
    const auto row = [](const char* name, const SoakBenchCli::OperationFigures& f) {
        std::printf("  %-16s %8llu %10llu %10llu %12llu %13llu\n", name, U(f.runs), U(f.successes),
                    U(f.explained), U(f.unexplained), U(f.wrongValues));
    };
    for (std::size_t o = 0; o < vorn::bench::kCliOperations; ++o)
        row(vorn::bench::CliOperationName(static_cast<vorn::bench::CliOperation>(o)),
            c.operations[o]);
    row("all", CliTotal(c));
    std::printf(
        "  not run (no configuration saved yet) %llu; cut by the soak's end %llu; dumps asked "
        "again %llu\n",
        U(c.notRun), U(c.cutByEnd), U(c.dumpsAgain));
    std::puts("  explained failures, by code and the faults from the run before to its end:");
    for (const auto& [what, count] : c.explainedBy)
        std::printf("  %6llu  %s\n", U(count), what.c_str());
    std::printf("  (explained: %s)\n", vorn::bench::ExplanationRules());
    std::puts(
        "  (wrong values: what a run reported against the sim's memory dumped after it: the\n"
        "   registers read and written, the identity, the saved configuration's bytes, the\n"
        "   compare, the configuration and table downloaded, the table memory read, the on\n"
        "   flags of every position report; the counts move and are not judged)");
    for (const std::string& note : c.notes) std::printf("  %s\n", note.c_str());
    // An error means the figures above cover only the part before the stop. PrintGoals then
    // reports both vorn-cli goals as missed, whatever the counts say.
    if (!c.error.empty()) std::printf("  the phase stopped early: %s\n", c.error.c_str());
}

// Turns the figures into verdicts and ends with a single RESULT line of key=value pairs. A missed
// goal shows only in this output: main returns 0 after it all the same, so a script has to read
// the text and not the exit status.
void PrintGoals(const SoakBenchScenario::Figures& f, const SoakBenchCli::Figures& c) {
    // These two ranges feed the RESULT line, which prints them whether or not they were judged. In
    // a run without settled samples their low and high figures therefore appear as 0.00.
    const ResidentRange raw = RangeAfterSettling(f, f.resident, AsSampled);
    const ResidentRange trimmed = RangeAfterSettling(f, f.resident, Trimmed);
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::puts("\ngoals:");
    // Needs no test: a crash would have ended the process before this line, and main returns
    // earlier when the scenario did not succeed.
    std::puts("  no crash: met (the run came to its end)");
    // These are the figures held against kFlatGoalMb. They are read from f.quiet, the samples
    // taken at the model checks, and not from the regular ones in f.resident.
    const std::pair<const char*, MemoryFigure> quietFigures[] = {
        {"resident memory", Trimmed},
        {"resident memory no file backs", Anonymous},
        {"heap in use", HeapInUse}};
    for (const auto& [name, figure] : quietFigures) {
        const ResidentRange r = RangeAfterSettling(f, f.quiet, figure);
        if (!r.judged) {
            std::printf("  %s flat at quiet moments: not judged (run under 2 min)\n", name);
            continue;
        }
        // For example 40.50 .. 41.50 MB is a range of 1.00 and met, while 40.50 .. 41.60 MB is
        // 1.10 and MISSED.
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
    // Each kind of fault has to account for all its episodes: 12 episodes with 11 noticed and 1
    // not judged pass, with 10 noticed and 1 not judged they fail. A kind without episodes passes
    // as 0 + 0 == 0.
    bool everyFault = true;
    for (const auto& fault : f.faults)
        everyFault = everyFault && fault.noticed + fault.notJudged == fault.episodes;
    std::printf("  every fault noticed (of those judged): %s\n", verdict(everyFault));
    std::printf("  never stuck busy: %s\n", verdict(f.stuckBusy == 0));
    std::printf("  the model never held a value the unit did not send: %s\n",
                verdict(f.mismatches == 0));
    const SoakBenchCli::OperationFigures cli = CliTotal(c);
    // Without this condition a phase that stopped early or made no runs would show zero wrong
    // values and zero unexplained failures, and both goals would read as met.
    const bool cliRan = c.error.empty() && cli.runs > 0;
    std::printf("  vorn-cli never reported a wrong value: %s (%llu of %llu runs)%s\n",
                verdict(cliRan && cli.wrongValues == 0), U(cli.wrongValues), U(cli.runs),
                cliRan ? "" : ", the phase did not run to the end");
    std::printf("  vorn-cli never failed unexplained: %s (%llu of %llu runs)\n",
                verdict(cliRan && cli.unexplained == 0), U(cli.unexplained), U(cli.runs));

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
    // Names in the order of f.faults. The loop below runs to f.faults.size(), so a new kind of
    // fault needs its name added here, or the index runs past the end of the array.
    static constexpr const char* kFaultNames[] = {"stray", "lost", "silence", "pulled", "withheld"};
    for (std::size_t i = 0; i < f.faults.size(); ++i) {
        // Noticed over judged: 12 episodes, 1 of them not judged and 11 noticed, print as 11/11.
        // These pairs continue the RESULT line begun above, which has no newline yet; the printf
        // after the loop closes it.
        std::printf(" %s=%llu/%llu", kFaultNames[i], U(f.faults[i].noticed),
                    U(f.faults[i].episodes - f.faults[i].notJudged));
    }
    std::printf(
        " cli_runs=%llu cli_ok=%llu cli_explained=%llu cli_unexplained=%llu cli_wrong=%llu\n",
        U(cli.runs), U(cli.successes), U(cli.explained), U(cli.unexplained), U(cli.wrongValues));
}

}  // namespace

// Returns 2 for wrong arguments, 1 when something could not be set up or the scenario failed, and
// 0 otherwise. The order of the locals matters: they are destroyed in reverse, so on an early
// return the tool goes before the sims, and the temporary folder goes after all of them.
int main(int argc, char** argv) {
    double minutes = 60;
    int pixmapCacheKb = -1;  // the tool's limit unless told
    std::string simPath = vorn::test::SimProcess::DefaultSimPath();
    std::string cliPath = VORN_CLI_PATH;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // The check on argc guards the ++i below. An option given last, without its value, matches
        // no branch and ends in the usage text with status 2.
        if (a == "--minutes" && i + 1 < argc) {
            // atof gives 0 for text that is not a number, so the test below turns away words as
            // well as zero and negative lengths.
            minutes = std::atof(argv[++i]);
            if (minutes <= 0) {
                PrintUsage();
                return 2;
            }
        } else if (a == "--sim" && i + 1 < argc) {
            simPath = argv[++i];
        } else if (a == "--cli" && i + 1 < argc) {
            cliPath = argv[++i];
        } else if (a == "--pixmap-cache-kb" && i + 1 < argc) {
            pixmapCacheKb = std::atoi(argv[++i]);
        } else if (a == "-h" || a == "--help") {
            PrintUsage();
            return 0;
        } else {
            PrintUsage();
            return 2;
        }
    }

    // Has to come before QApplication, which chooses its platform plugin when it is constructed.
    // The final 0 keeps a value already in the environment, so the caller can still run the bench
    // on a visible display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // The file dialogs it answers keep their history out of the user's settings.
    const vorn::test::OwnQtSettings settings;
    vorn::SkinLook::Install();
    // Zero is a limit like any other and is passed on; only the default of -1 leaves the limit as
    // it stands.
    if (pixmapCacheKb >= 0) QPixmapCache::setCacheLimit(pixmapCacheKb);

    // Removed with its contents when main returns. It is declared ahead of the sims and the tool
    // because they work with files inside it.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fputs("vorn-bench-soak: cannot make a temporary folder\n", stderr);
        return 1;
    }
    const auto path = [&folder](const char* name) {
        return folder.filePath(QString::fromLatin1(name)).toStdString();
    };
    vorn::bench::SoakBenchSim sim(folder.path().toStdString(), simPath);
    // The sim has to be started before the tool is built, since the options the tool is
    // constructed from are made here.
    const auto toolOptions = vorn::bench::StartSimForTool(sim.Process(), "vorn-bench-soak");
    // No message of its own: StartSimForTool has already said why on stderr.
    if (!toolOptions) return 1;

    // vorn-cli's sim, its control file and the runs' files in a folder of their own.
    const std::string cliFolder = path("cli");
    if (!QDir().mkpath(QString::fromStdString(cliFolder))) {
        std::fprintf(stderr, "vorn-bench-soak: cannot make %s\n", cliFolder.c_str());
        return 1;
    }
    vorn::bench::SoakBenchSim cliSim(cliFolder, simPath);
    if (!cliSim.Process().Start()) {
        std::fprintf(stderr, "vorn-bench-soak: cannot start vorn-cli's vorn-sim: %s\n",
                     cliSim.Process().Error().c_str());
        return 1;
    }
    SoakBenchCli cli(cliSim, cliPath, cliFolder);

    // Held by pointer so that it can be destroyed by hand below, ahead of the sims. `answers` and
    // `scenario` are declared later and outlive that reset; after it main asks them only for their
    // results.
    auto tool = std::make_unique<vorn::AppAssembly>(*toolOptions);
    vorn::bench::SoakBenchAnswers answers(
        tool->Windows(), {path("table.mem"), path("report.comp"), path("configuration.dat")});
    // The length is cut to whole milliseconds: 0.5 minutes become 30000 ms.
    SoakBenchScenario scenario(
        *tool, sim, answers,
        {std::chrono::milliseconds(static_cast<long long>(minutes * 60'000.0))});
    std::printf("vorn-bench-soak: %.1f minutes against %s, vorn-cli %s beside it\n", minutes,
                simPath.c_str(), cliPath.c_str());
    // Redirected output is buffered in blocks, so without the flush this line could stay unseen
    // for the whole run, and a crash would lose it.
    std::fflush(stdout);
    scenario.Begin();
    // Both Begin calls come before the event loop is entered. If this one fails, main leaves
    // without running the loop, although the scenario has already begun.
    if (!cli.Begin()) {
        std::fprintf(stderr, "vorn-bench-soak: %s\n", cli.Results().error.c_str());
        return 1;
    }
    app.exec();
    // Comes before either sim is stopped, so the vorn-cli phase is over while its sim is still
    // running.
    cli.End();
    // The tool closes its port before the sim goes.
    tool.reset();
    // The sims are stopped here but their exit statuses are printed further down, each below the
    // figures it belongs to.
    const int simStatus = sim.Process().Stop();
    const int cliSimStatus = cliSim.Process().Stop();

    // When the scenario failed, no figures or goals are printed; the sim's own output goes to
    // stderr in their place, to show its side of the failure.
    if (!scenario.Succeeded()) {
        std::fprintf(stderr, "vorn-bench-soak: %s\n", scenario.Error().c_str());
        std::fprintf(stderr, "vorn-sim said:\n%s\n", sim.Process().Output().c_str());
        return 1;
    }
    std::puts("");
    PrintFigures(scenario.Results(), sim, answers, minutes);
    std::printf("vorn-sim exit status %d\n", simStatus);
    // Read after Stop, when the sim writes no more, and before PrintCliFigures, which takes the
    // injected counts from it.
    cliSim.ReadLog();
    PrintCliFigures(cli.Results(), cliSim);
    std::printf("vorn-cli's vorn-sim exit status %d\n", cliSimStatus);
    PrintGoals(scenario.Results(), cli.Results());
    return 0;
}
