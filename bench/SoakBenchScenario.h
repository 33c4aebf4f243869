#pragma once

#include <QTimer>
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SoakBenchAnswers.h"
#include "SoakBenchSim.h"

namespace vorn {
class AppAssembly;
}

namespace vorn::bench {

// The soak: the assembled tool against vorn-sim for a set time, in rounds. Each round lets the
// operator work without faults, then with stray bytes, then with lost response bytes, then goes
// silent, pulls the cable and withholds a final progress report, and after each of these comes a
// quiet moment: the faults off, the tool connected and idle, its model compared with the memory
// the sim dumps. Meanwhile a driver on a 20 ms timer does what an operator does through the
// window's controls (a ratio in Parameter Setup, the table memory saved and opened again, a
// table downloaded, a configuration saved and opened, Write to MEM, Connect), and notes link
// losses, reconnects, how long the window stays busy and the resident memory.
class SoakBenchScenario {
  public:
    using Clock = std::chrono::steady_clock;

    enum class Phase { Start, Operate, Stray, Lost, Silence, HangUp, Withheld, Check, Done };
    enum class Action {
        Ratio,
        SaveConfiguration,
        ReadTable,
        OpenTable,
        DownloadTable,
        OpenConfiguration,
        StoreConfiguration,
        Connect,
    };
    static constexpr std::size_t kActions = 8;
    static constexpr std::size_t kFaults = 5;  // Stray .. Withheld

    struct Options {
        std::chrono::milliseconds length{std::chrono::minutes(60)};
    };

    // One fault's episodes: how many, how many the tool noticed, and how soon. An episode is not
    // judged when nothing could tell: stray or lost bytes with no check after them (the window
    // never quiet within the limit, or the run ended first), or a silence, pull or withheld
    // report that met a window already stuck busy, which that goal counts.
    struct FaultFigures {
        std::uint64_t episodes = 0;
        std::uint64_t noticed = 0;
        std::uint64_t notJudged = 0;
        std::uint64_t linkLosses = 0;  // while the fault was on
        double longestNoticeMs = 0;
        double totalNoticeMs = 0;
    };

    struct Figures {
        double ranMs = 0;
        std::uint64_t rounds = 0;
        std::array<FaultFigures, kFaults> faults{};
        std::uint64_t linkLosses = 0;
        std::uint64_t connectClicks = 0;
        std::uint64_t reconnects = 0;  // Connect clicks that left the window connected
        std::array<std::uint64_t, kActions> actionsDone{};
        std::uint64_t actionsSkipped = 0;     // a control that never showed
        std::uint64_t actionsUnfinished = 0;  // the window not idle again within the limit
        std::uint64_t faultsNotInjected = 0;  // the window never came to the fault's state
        std::uint64_t checks = 0;
        std::uint64_t checksMissed = 0;  // no quiet moment within the limit
        std::uint64_t mismatches = 0;    // checks at which the model held what the unit did not
        std::vector<std::string> mismatchNotes;  // the first few
        double longestBusyMs = 0;
        double longestSaveModeMs = 0;
        std::uint64_t stuckBusy = 0;  // busy runs beyond the limit
        // The window as it was when a busy run passed the limit: the phase, the command under
        // way, the transfer state, the timers and the last frames; the first few.
        std::vector<std::string> stuckNotes;
        // Resident memory, sampled every 10 s; once a minute also after the allocator has given
        // back what it keeps of freed memory (malloc_trim), which tells growth from caching.
        struct Resident {
            double seconds = 0;
            std::uint64_t kb = 0;
            std::optional<std::uint64_t> trimmedKb;
            std::uint64_t anonymousKb = 0;  // resident and not a file's (libraries, fonts)
            std::uint64_t heapKb = 0;       // allocated and not freed (mallinfo2)
            std::uint64_t frameLogKb = 0;   // of it, the text the window's frame log holds
        };
        std::vector<Resident> resident;
        // At each model check, the window connected, idle and without a modal window for 2 s,
        // after malloc_trim(0): like with like, where the samples every 10 s also hold whatever
        // window or file dialog happens to be open.
        std::vector<Resident> quiet;
    };

    // Busy for longer than this is stuck: the transfer timeout plus the longest transfer, a
    // table download of two block writes paced at 10 ms a byte, with a quarter for a busy
    // machine's late pacer turns.
    static constexpr std::chrono::milliseconds kStuckBusy{10'000 + 2 * 1027 * 10 * 5 / 4};

    SoakBenchScenario(AppAssembly& tool, SoakBenchSim& sim, SoakBenchAnswers& answers,
                      Options options);
    SoakBenchScenario(const SoakBenchScenario&) = delete;
    SoakBenchScenario& operator=(const SoakBenchScenario&) = delete;

    // Begins on the event loop; the application quits when the run has ended.
    void Begin();
    bool Succeeded() const { return m_error.empty() && m_phase == Phase::Done; }
    const std::string& Error() const { return m_error; }
    const Figures& Results() const { return m_figures; }

    static const char* NameOf(Phase phase);
    static const char* NameOf(Action action);

  private:
    void OnDrive();
    void Observe(Clock::time_point now);
    void Enter(Phase phase, Clock::time_point now);
    void NextPhase(Clock::time_point now);
    void Operate(Clock::time_point now);
    void InjectFault(Clock::time_point now);
    void WatchFault(Clock::time_point now);
    void Check(Clock::time_point now);
    // True when the model holds what the unit does; a mismatch is counted and described.
    bool CompareModel(const SoakBenchSim::Memory& unit);
    // The window's state and its last frames, for a busy run past the limit.
    std::string DescribeStuck(Clock::time_point now) const;
    // The frame log's received lines since the last check that match, each with the line
    // before it (what put the cut out of step shows there).
    std::vector<std::string> FramesSinceCheck(const std::string& words) const;

    // The driver's hands.
    void StartAction(Action action, Clock::time_point now);
    void RunAction(Clock::time_point now);
    void KeepConnected(Clock::time_point now);
    bool Click(int id);

    bool Connected() const;
    bool Busy() const;
    bool SaveMode() const;
    bool ModalUp() const;
    // Nothing in the way of an operator's next command.
    bool Quiet() const { return !Busy() && !SaveMode() && !ModalUp(); }
    bool Idle() const { return Connected() && !m_loadPending && Quiet(); }
    bool ActionRunning() const { return m_action.has_value(); }
    FaultFigures& FaultOf(Phase phase);

    void SampleResident(Clock::time_point now);
    void SampleQuiet(Clock::time_point now);
    void PrintProgress(Clock::time_point now);
    void Fail(std::string error);
    void Finish();
    double MsSince(Clock::time_point since, Clock::time_point now) const;

    AppAssembly& m_tool;
    SoakBenchSim& m_sim;
    SoakBenchAnswers& m_answers;
    Options m_options;
    QTimer m_driver;
    Figures m_figures;
    std::string m_error;

    Clock::time_point m_began;
    Clock::time_point m_nextLogRead;
    Clock::time_point m_nextSample;
    Clock::time_point m_nextProgress;

    Phase m_phase = Phase::Start;
    std::size_t m_roundStep = 0;
    Clock::time_point m_phaseSince;
    Clock::time_point m_operateUntil;
    // A fault phase: prepared (connected, idle, maybe a download running), then injected.
    bool m_injected = false;
    bool m_storeStarted = false;
    bool m_faultEnded = false;
    bool m_plugAsked = false;
    Clock::time_point m_faultAt;
    bool m_injectedWhileStuck = false;
    std::uint64_t m_lossesAtFault = 0;
    std::uint64_t m_timeoutsAtFault = 0;
    std::uint64_t m_completesAtFault = 0;
    bool m_duringTransfer = false;
    // A check: the dump asked for once the window has been idle long enough.
    std::optional<Clock::time_point> m_idleSince;
    bool m_dumpAsked = false;
    Clock::time_point m_dumpAskedAt;
    std::uint64_t m_framesAtCheck = 0;  // the frame log's line count at the last check

    // The window as last seen.
    bool m_wasConnected = false;
    bool m_loadPending = false;
    std::uint64_t m_loads = 0;
    std::optional<Clock::time_point> m_busySince;
    std::optional<Clock::time_point> m_saveModeSince;
    bool m_busyCountedStuck = false;

    // The operator's command under way: the controls still to click, then the wait for idle.
    struct RunningAction {
        Action action;
        std::deque<int> clicks;
        Clock::time_point since;
        Clock::time_point lastClick;
        int settledTicks = 0;
    };
    std::optional<RunningAction> m_action;
    std::size_t m_nextAction = 0;
    int m_ratioTurn = 0;
    Clock::time_point m_lastConnectClick;
};

}  // namespace vorn::bench
