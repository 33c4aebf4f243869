#pragma once

#include <QProcess>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "SoakBenchCliJudge.h"
#include "SoakBenchSim.h"

namespace vorn::bench {

// The soak's vorn-cli phase, beside the window's: a second vorn-sim worked by vorn-cli processes
// in a loop (identify, read-register, write-register, save-config, compare-config,
// download-config of the file just saved, read-table, download-table of a small point file,
// clear-counts, watch-counts), each with --json, --timeout and a frame log, one at a time, while
// the sim's faults come and go in rounds: none, stray bytes, lost bytes, then a silence and a
// pulled cable in the middle of a run (every other round in a download) and a withheld final
// report. After each run the sim dumps its memory, and the run is judged: exit 0, or a failure
// the faults of that moment explain; and every value it reported must be the unit's.
// It runs on the event loop and never waits on it.
class SoakBenchCli {
  public:
    using Clock = std::chrono::steady_clock;

    enum class Phase { Operate, Stray, Lost, Silence, HangUp, Withheld };
    static constexpr std::size_t kPhases = 6;

    struct OperationFigures {
        std::uint64_t runs = 0;
        std::uint64_t successes = 0;
        std::uint64_t explained = 0;    // failures the faults of the moment explain
        std::uint64_t unexplained = 0;  // every other failure, a run killed at the limit too
        std::uint64_t wrongValues = 0;  // runs that reported a value the unit does not hold
    };

    struct Figures {
        double ranMs = 0;
        std::uint64_t rounds = 0;
        std::array<OperationFigures, kCliOperations> operations{};
        // Fault phases entered (stray, lost, withheld) or faults injected (silence, pull).
        std::array<std::uint64_t, kPhases> episodes{};
        std::uint64_t faultsNotInjected = 0;  // no run came to be under way within the limit
        std::uint64_t notRun = 0;      // compare and download with no configuration saved yet
        std::uint64_t cutByEnd = 0;    // the run under way when the soak ended: not judged
        std::uint64_t dumpsAgain = 0;  // dumps asked again after the limit
        // The explained failures by code and the faults that explained them.
        std::map<std::string, std::uint64_t> explainedBy;
        // The first few unexplained failures and wrong values, with the run's frames.
        std::vector<std::string> notes;
        std::string error;  // why the phase stopped before the soak's end
    };

    // sim: the phase's own vorn-sim, started; folder: where the runs work and write.
    SoakBenchCli(SoakBenchSim& sim, std::string cliPath, std::string folder);
    SoakBenchCli(const SoakBenchCli&) = delete;
    SoakBenchCli& operator=(const SoakBenchCli&) = delete;

    // False, with the reason in Results().error, when the point files cannot be written.
    bool Begin();
    // Ends the run under way (not judged) and the phase.
    void End();
    const Figures& Results() const { return m_figures; }

    static const char* NameOf(Phase phase);

  private:
    enum class Step { Idle, Running, AwaitDump, Stopped };

    void OnTick();
    void Schedule(Clock::time_point now);
    void Enter(Phase phase, Clock::time_point now);
    void NextPhase(Clock::time_point now);
    void InjectFault(Clock::time_point now);
    // The faults in the control file's words; a dump asked for meanwhile is asked again, as
    // the control file now holds only the faults.
    void SwitchFaults(const std::string& faults);
    bool RunUnderWay(Clock::time_point now) const;
    void NoteFaultsNow();

    void StartRun(Clock::time_point now);
    void OnFinished(int exitCode, QProcess::ExitStatus status);
    void Judge(const SoakBenchSim::Memory& unit);
    std::string Note(const CliRunRecord& run, const CliFaults& faults,
                     const std::string& what) const;
    void Stop(std::string error);
    void PrintProgress(Clock::time_point now);

    std::string Path(const char* name) const;
    double Minutes(Clock::time_point now) const;

    SoakBenchSim& m_sim;
    std::string m_cliPath;
    std::string m_folder;
    QTimer m_tick;
    QProcess m_process;
    Figures m_figures;
    Clock::time_point m_began;
    Clock::time_point m_nextProgress;

    // The fault schedule.
    Phase m_phase = Phase::Operate;
    Clock::time_point m_phaseSince;
    bool m_injected = false;
    bool m_faultOff = false;
    bool m_pullAsked = false;
    bool m_plugAsked = false;
    bool m_duringTransfer = false;
    Clock::time_point m_injectedAt;
    std::uint64_t m_withheldRunsJudged = 0;  // downloads judged while the report was withheld

    // The runs.
    Step m_step = Step::Idle;
    std::size_t m_nextOperation = 0;
    std::uint64_t m_turn = 0;  // varies the address, the value and the point file
    bool m_haveConfiguration = false;
    CliRunRecord m_run;
    Clock::time_point m_runStarted;
    Clock::time_point m_nextRunAt;
    bool m_killed = false;
    Clock::time_point m_dumpAskedAt;
    // The sim's counts at the end of the run before, and what was on since.
    SoakBenchSim::Counts m_countsBefore;
    CliFaults m_during;
    bool m_withheldTakenAtStart = false;
};

}  // namespace vorn::bench
