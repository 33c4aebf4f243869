/*
 * Drives the tool's window from a 20 ms timer through repeating rounds of operator actions, sim
 * faults and comparisons with the unit's memory. A tick first runs Observe, which keeps the
 * figures and can end the run, then the handler of the current phase. Handlers start at most one
 * action at a time, and RunAction advances its clicks over later ticks. Clicks are posted rather
 * than made in the tick, because modal windows run nested event loops that the timer must keep
 * serving. Phases share the action, the fault baselines and the figures, and a fault phase is
 * followed by a check phase.
 */
#include "SoakBenchScenario.h"

#include <malloc.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <span>

#include "app/CVORNDlg.h"
#include "app/MainWindowIds.h"
#include "app/qt/AppAssembly.h"
#include "comp/CompTexts.h"
#include "protocol/ImageDecoder.h"
#include "qt/QtControls.h"
#include "qt/QtSerialPort.h"
#include "qt/QtTimers.h"
#include "qt/QtWindowHost.h"

namespace vorn::bench {

namespace {

using namespace std::chrono_literals;
using Phase = SoakBenchScenario::Phase;
using Action = SoakBenchScenario::Action;

// Also the resolution of what the driver measures: busy times and notice times are seen only at a
// tick.
constexpr auto kTick = 20ms;
// The minimum length of an operating phase, since an action still running at its end is first
// brought to an end.
constexpr auto kOperateTime = 20s;
// Serves three waits: for the first load after the start, for the window to reach the state a
// fault needs, and for the tool to notice the fault.
constexpr auto kNoticeLimit = 60s;
constexpr auto kCheckLimit = 120s;
constexpr auto kActionLimit = 90s;
constexpr auto kControlWait = 3s;       // a control that has not shown by then is not there
constexpr auto kClickSettle = 60ms;     // a click's window or panel shows before the next click
constexpr auto kQuietBeforeCheck = 2s;  // the last frames and echoes land meanwhile
constexpr auto kDumpLimit = 10s;
constexpr auto kReconnectEvery = 3s;
constexpr auto kPlugAfter = 2s;
constexpr auto kDownloadBeforeFault = 3s;  // a few slices of the table on the wire first
constexpr auto kLogEvery = 250ms;
constexpr auto kSampleEvery = 10s;
constexpr std::size_t kSamplesPerTrim = 6;  // a trimmed sample once a minute
constexpr auto kProgressEvery = 60s;
// Ticks in a row, so 3 x 20 ms is about 60 ms of unbroken quiet before an action counts as done.
constexpr int kSettledTicks = 3;
// Mismatches beyond this are still counted, but neither printed nor described.
constexpr std::size_t kMismatchNotes = 8;
constexpr std::size_t kDifferencesPerNote = 6;
// Limits only the notes kept for the figures; a stuck transfer beyond it is still printed.
constexpr std::size_t kStuckNotes = 4;
constexpr std::size_t kLastFrames = 8;        // a stuck note's frames
constexpr std::size_t kFramesPerNote = 3;     // a mismatch note's frames of each kind
constexpr std::size_t kFrameLineChars = 150;  // a memory block's hex alone is 6 KB

// The three box texts are keys for BoxCount. The scenario learns of a load, a finished transfer or
// a timed out one by seeing the count of its text change.
const std::string kLoadComplete = "Load Complete!!";
const std::string kDownloadComplete(comp_text::DownloadComplete);
const std::string kTransferTimedOut(comp_text::TransferTimedOut);

// The controls file of the sim's faults, in its words.
const std::string kStrayFaults = "stray-every 5";
const std::string kLostFaults = "drop-every 50";
const std::string kSilentFaults = "silent";
const std::string kWithheldFaults = "no-final-progress";
// Only compared with the faults the sim reports as taken: a check does not go on until the two are
// equal.
const std::string kNoFaults = "none";

// Checks stand at the odd indexes, so the entry before a check is the phase it judges. At step 3,
// (3 + 12 - 1) % 12 gives 2, the stray phase. Check and CompareModel rely on this when they
// attribute a result.
constexpr std::array<Phase, 12> kRound{Phase::Operate, Phase::Check, Phase::Stray,    Phase::Check,
                                       Phase::Lost,    Phase::Check, Phase::Silence,  Phase::Check,
                                       Phase::HangUp,  Phase::Check, Phase::Withheld, Phase::Check};

// Two ratios the operator enters in turn, one updated now and one at the origin.
constexpr std::array<SoakBenchAnswers::Ratio, 2> kRatios{{{3, 8, 2, true}, {1, 4, 0, false}}};

// The ids are in click order: a button that shows a panel comes before the button on it. RunAction
// takes them from the front and waits for each to be visible and enabled.
std::deque<int> ClicksOf(Action action) {
    using namespace main_ids;
    switch (action) {
        case Action::Ratio:
            return {BtnCn3, BtnRatio};
        case Action::SaveConfiguration:
            return {BtnSave};
        case Action::ReadTable:
            return {BtnCn1, BtnSaveTableMem};
        case Action::OpenTable:
            return {BtnCn1, BtnOpenTable};
        case Action::DownloadTable:
            return {BtnCn1, BtnDownloadTable};
        case Action::OpenConfiguration:
            return {BtnOpen};
        case Action::StoreConfiguration:
            return {BtnCn1, BtnWriteToMem};
        case Action::Connect:
            return {BtnCom, BtnConnect};
    }
    return {};
}

// A setting of a connector record, by name, for the notes of a check.
struct IntField {
    const char* name;
    int ConnectorRecord::*member;
};
struct BoolField {
    const char* name;
    bool ConnectorRecord::*member;
};
// Read only by Differences, to name what differs. A connector setting missing from these tables
// can still make a check fail, but its note will not name the setting.
constexpr std::array<IntField, 16> kIntFields{{
    {"signal type", &ConnectorRecord::signalType},
    {"pulse delay", &ConnectorRecord::pulseDelay},
    {"pulse width", &ConnectorRecord::pulseWidth},
    {"window minimum", &ConnectorRecord::windowMinimum},
    {"window maximum", &ConnectorRecord::windowMaximum},
    {"numerator", &ConnectorRecord::numerator},
    {"denominator", &ConnectorRecord::denominator},
    {"division offset", &ConnectorRecord::divisionOffset},
    {"home method", &ConnectorRecord::homeMethod},
    {"pulses per revolution", &ConnectorRecord::pulsesPerRevolution},
    {"negative pulses per revolution", &ConnectorRecord::negativePulsesPerRevolution},
    {"pulses per revolution - 1", &ConnectorRecord::pulsesPerRevolutionMinusOne},
    {"half pulses per revolution", &ConnectorRecord::halfPulsesPerRevolution},
    {"compensation word", &ConnectorRecord::compensationWord},
    {"on flag", &ConnectorRecord::onFlag},
    {"position count", &ConnectorRecord::positionCount},
}};
constexpr std::array<BoolField, 3> kBoolFields{{
    {"compensation", &ConnectorRecord::compensationOn},
    {"window range", &ConnectorRecord::windowRangeOn},
    {"reverse", &ConnectorRecord::reverse},
}};

// What differs between the model and what the unit holds, as "name model/unit" items.
std::vector<std::string> Differences(const ChannelModel& model, const ChannelModel& unit) {
    std::vector<std::string> items;
    // Equal values add nothing. A denominator of 8 in the model and 4 in the unit becomes "CN3
    // denominator 8/4".
    const auto add = [&items](const std::string& name, long long mine, long long theirs) {
        if (mine != theirs)
            items.push_back(name + " " + std::to_string(mine) + "/" + std::to_string(theirs));
    };
    // connector() is called with 1 to 4 here, as the CN names count, while CompareModel indexes
    // the connectors array from 0.
    for (int k = 1; k <= 4; ++k) {
        const std::string cn = "CN" + std::to_string(k) + " ";
        for (const IntField& f : kIntFields)
            add(cn + f.name, model.connector(k).*f.member, unit.connector(k).*f.member);
        for (const BoolField& f : kBoolFields)
            add(cn + f.name, model.connector(k).*f.member, unit.connector(k).*f.member);
    }
    add("unit type", model.unitTypeCode, unit.unitTypeCode);
    add("interpolation", model.interpolationCode, unit.interpolationCode);
    add("minimum edge", model.minimumEdgeCode, unit.minimumEdgeCode);
    add("connector flags", model.connectorFlags, unit.connectorFlags);
    add("OS version", model.osVersion, unit.osVersion);
    add("IP version", model.ipVersion, unit.ipVersion);
    // Compares words of four bytes, so the block's size must be a multiple of 4 or the last
    // comparison would run past its end. A difference at offset 4 is named "block 0x8004".
    for (std::size_t at = 0; at < model.parameterBlock.size(); at += 4) {
        if (!std::equal(model.parameterBlock.begin() + static_cast<std::ptrdiff_t>(at),
                        model.parameterBlock.begin() + static_cast<std::ptrdiff_t>(at + 4),
                        unit.parameterBlock.begin() + static_cast<std::ptrdiff_t>(at))) {
            char name[32];
            std::snprintf(name, sizeof name, "block 0x%04zx", 0x8000 + at);
            items.emplace_back(name);
        }
    }
    if (model.derived != unit.derived) items.emplace_back("compensation derived");
    return items;
}

struct Statm {
    std::uint64_t residentKb = 0;
    std::uint64_t sharedKb = 0;  // resident pages a file backs: the libraries' code, the fonts
};

// The kernel gives these figures in pages: with 4096-byte pages, 5000 resident pages become 20000
// KB. If the file cannot be read, the counts stay 0 and so do both results.
Statm ReadStatm() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    std::uint64_t shared = 0;
    statm >> size >> resident >> shared;
    const auto pageKb = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) / 1024;
    return {resident * pageKb, shared * pageKb};
}

std::uint64_t ResidentKb() {
    return ReadStatm().residentKb;
}

// Adds the blocks malloc mapped on their own to those in use in its arenas, because large
// allocations are counted only in the former.
std::uint64_t HeapInUseKb() {
    const struct mallinfo2 info = ::mallinfo2();
    return (info.uordblks + info.hblkhd) / 1024;
}

// A cut line is four characters longer than the limit, for the mark that shows the cut.
std::string Shortened(const std::string& line) {
    return line.size() <= kFrameLineChars ? line : line.substr(0, kFrameLineChars) + " ...";
}

const char* KindName(TransferKind kind) {
    switch (kind) {
        case TransferKind::None:
            return "none";
        case TransferKind::FirstTableHalf:
            return "first table half";
        case TransferKind::LastBlock:
            return "last block";
    }
    return "?";
}

// Queued even when called from the context's own thread, so the action runs from the event loop
// after the caller has returned. If the context is destroyed first, the action is dropped, which
// protects the captured this when the context is m_driver.
void Post(QObject* context, std::function<void()> action) {
    QMetaObject::invokeMethod(context, std::move(action), Qt::QueuedConnection);
}

}  // namespace

const char* SoakBenchScenario::NameOf(Phase phase) {
    switch (phase) {
        case Phase::Start:
            return "start";
        case Phase::Operate:
            return "operate";
        case Phase::Stray:
            return "stray bytes";
        case Phase::Lost:
            return "lost bytes";
        case Phase::Silence:
            return "silence";
        case Phase::HangUp:
            return "pulled cable";
        case Phase::Withheld:
            return "withheld final report";
        case Phase::Check:
            return "check";
        case Phase::Done:
            return "done";
    }
    return "?";
}

const char* SoakBenchScenario::NameOf(Action action) {
    switch (action) {
        case Action::Ratio:
            return "CN3 ratio";
        case Action::SaveConfiguration:
            return "SAVE";
        case Action::ReadTable:
            return "Save data from table mem.";
        case Action::OpenTable:
            return "Open Compensation Table";
        case Action::DownloadTable:
            return "Download Table";
        case Action::OpenConfiguration:
            return "OPEN";
        case Action::StoreConfiguration:
            return "Write to MEM";
        case Action::Connect:
            return "Connect";
    }
    return "?";
}

// Only sets the timer up; nothing ticks until Begin. The tool, the sim and the answers are used by
// reference throughout the run and must outlive it.
SoakBenchScenario::SoakBenchScenario(AppAssembly& tool, SoakBenchSim& sim,
                                     SoakBenchAnswers& answers, Options options)
    : m_tool(tool), m_sim(sim), m_answers(answers), m_options(options) {
    m_driver.setInterval(kTick);
    QObject::connect(&m_driver, &QTimer::timeout, &m_driver, [this] { OnDrive(); });
    // Sampled every 10 s: an hour is 360 samples; reserved so the samples do not move memory.
    m_figures.resident.reserve(static_cast<std::size_t>(m_options.length / kSampleEvery) + 16);
    // A check comes at most every few seconds (a phase of 15 s, then the quiet it waits for).
    m_figures.quiet.reserve(static_cast<std::size_t>(m_options.length / 5s) + 16);
}

// The deadlines are set before the timer starts, as the first tick already reads them. Log reading
// and sampling are due at once, progress only after a minute.
void SoakBenchScenario::Begin() {
    const auto now = Clock::now();
    m_began = now;
    m_phaseSince = now;
    m_nextLogRead = now;
    m_nextSample = now;
    m_nextProgress = now + kProgressEvery;
    m_phase = Phase::Start;
    m_loadPending = true;
    m_driver.start();
    // From a posted call: the load box opens inside Start's ticks, and the driver must tick on.
    Post(&m_driver, [this] {
        if (!m_tool.Start()) Fail("the main window ended during its initialisation");
    });
}

double SoakBenchScenario::MsSince(Clock::time_point since, Clock::time_point now) const {
    return std::chrono::duration<double, std::milli>(now - since).count();
}

bool SoakBenchScenario::Connected() const {
    return m_tool.Logic().Connected();
}

bool SoakBenchScenario::Busy() const {
    return m_tool.Logic().Transfer().busy;
}

bool SoakBenchScenario::SaveMode() const {
    return m_tool.Logic().Transfer().tableMemorySaveMode;
}

bool SoakBenchScenario::ModalUp() const {
    return QApplication::activeModalWidget() != nullptr;
}

// The last entry is for Withheld, but any phase not named here lands on it too. Callers therefore
// have to rule out Operate and Check themselves before they count anything.
SoakBenchScenario::FaultFigures& SoakBenchScenario::FaultOf(Phase phase) {
    switch (phase) {
        case Phase::Stray:
            return m_figures.faults[0];
        case Phase::Lost:
            return m_figures.faults[1];
        case Phase::Silence:
            return m_figures.faults[2];
        case Phase::HangUp:
            return m_figures.faults[3];
        default:
            return m_figures.faults[4];
    }
}

// Can run inside the nested loop of a modal window, so handlers must return promptly and leave
// what has to wait to a later tick.
void SoakBenchScenario::OnDrive() {
    if (m_phase == Phase::Done) return;
    const auto now = Clock::now();
    Observe(now);
    // Observe may have ended the run through Fail; without this second test a handler would go on
    // working on a finished scenario.
    if (m_phase == Phase::Done) return;
    switch (m_phase) {
        case Phase::Start:
            // An idle window is not enough at the start: it may be idle before it has loaded
            // anything, so a load box must have been counted too.
            if (m_loads > 0 && Idle()) {
                NextPhase(now);
            } else if (now - m_phaseSince > kNoticeLimit) {
                Fail("the tool never loaded the unit; is the sim answering?");
            }
            return;
        case Phase::Operate:
        case Phase::Stray:
        case Phase::Lost:
            Operate(now);
            return;
        // These faults are single events. Until one is injected the ticks bring the window into
        // the right state, and from then on they watch how the tool takes it.
        case Phase::Silence:
        case Phase::HangUp:
        case Phase::Withheld:
            if (m_injected) {
                WatchFault(now);
            } else {
                InjectFault(now);
            }
            return;
        case Phase::Check:
            Check(now);
            return;
        case Phase::Done:
            return;
    }
}

void SoakBenchScenario::Observe(Clock::time_point now) {
    const bool connected = Connected();
    // A loss is the change from connected to not connected between two looks. It also cancels the
    // wait for a load, since otherwise a Connect action whose link dropped early would stay
    // unsettled until its time limit.
    if (m_wasConnected && !connected) {
        ++m_figures.linkLosses;
        m_loadPending = false;
    }
    m_wasConnected = connected;
    if (const std::uint64_t loads = m_answers.BoxCount(kLoadComplete); loads != m_loads) {
        m_loads = loads;
        m_loadPending = false;
    }

    if (Busy()) {
        // Marks the start of the present busy stretch. InjectFault also uses it to tell how long a
        // transfer has been on the wire.
        if (!m_busySince) m_busySince = now;
        const double ms = MsSince(*m_busySince, now);
        m_figures.longestBusyMs = std::max(m_figures.longestBusyMs, ms);
        // The flag limits a busy stretch to one count and one note, however many ticks it lasts.
        // It is cleared when the tool is no longer busy, so the next stretch is judged afresh.
        if (ms > static_cast<double>(kStuckBusy.count()) && !m_busyCountedStuck) {
            ++m_figures.stuckBusy;
            m_busyCountedStuck = true;
            std::string note = DescribeStuck(now);
            std::printf("[%5.1f min] busy beyond %.1f s: %s\n", MsSince(m_began, now) / 60000.0,
                        static_cast<double>(kStuckBusy.count()) / 1000.0, note.c_str());
            std::fflush(stdout);
            if (m_figures.stuckNotes.size() < kStuckNotes)
                m_figures.stuckNotes.push_back(std::move(note));
        }
    } else {
        m_busySince.reset();
        m_busyCountedStuck = false;
    }
    if (SaveMode()) {
        if (!m_saveModeSince) m_saveModeSince = now;
        m_figures.longestSaveModeMs =
            std::max(m_figures.longestSaveModeMs, MsSince(*m_saveModeSince, now));
    } else {
        m_saveModeSince.reset();
    }

    if (now >= m_nextLogRead) {
        m_nextLogRead = now + kLogEvery;
        m_sim.ReadLog();
        // Without the sim every later figure would be meaningless, so the run ends here, and the
        // return keeps this tick from sampling after Finish has taken the last sample.
        if (!m_sim.Process().Running()) {
            Fail("vorn-sim ended");
            return;
        }
    }
    if (now >= m_nextSample) SampleResident(now);
    if (now >= m_nextProgress) PrintProgress(now);
}

// The time limit is tested only when leaving a check or the start. A fault phase under way when
// time runs out is still followed by its check, so the run can last longer than asked.
void SoakBenchScenario::NextPhase(Clock::time_point now) {
    const bool timeUp = now - m_began >= m_options.length;
    if ((m_phase == Phase::Check || m_phase == Phase::Start) && timeUp) {
        Finish();
        return;
    }
    if (m_phase == Phase::Start) {
        m_roundStep = 0;
        // Rounds count from 1 and go up when the steps wrap, so the even rounds, whose silence and
        // pulled cable meet a table download, begin with the second.
        m_figures.rounds = 1;
    } else if (++m_roundStep == kRound.size()) {
        m_roundStep = 0;
        ++m_figures.rounds;
    }
    Enter(kRound[m_roundStep], now);
}

// Resets what belongs to one phase only. The running action is deliberately not among it: one left
// over from a fault phase is finished by the check that follows.
void SoakBenchScenario::Enter(Phase phase, Clock::time_point now) {
    m_phase = phase;
    m_phaseSince = now;
    m_injected = false;
    m_storeStarted = false;
    m_plugAsked = false;
    m_faultEnded = false;
    m_idleSince.reset();
    m_dumpAsked = false;
    // The baseline for losses during stray and lost bytes, which work from the moment the phase is
    // entered. The other faults take it again when they are injected.
    m_lossesAtFault = m_figures.linkLosses;
    switch (phase) {
        case Phase::Operate:
        case Phase::Check:
            m_sim.SetFaults("");
            break;
        case Phase::Stray:
        case Phase::Lost:
            m_sim.SetFaults(phase == Phase::Stray ? kStrayFaults : kLostFaults);
            ++FaultOf(phase).episodes;
            break;
        case Phase::Silence:
        case Phase::HangUp:
            // Every other round while a table download runs, so the fault also meets a transfer.
            m_duringTransfer = m_figures.rounds % 2 == 0;
            break;
        default:
            m_duringTransfer = false;
            break;
    }
    // Set in every phase but read only by Operate.
    m_operateUntil = now + kOperateTime;
}

// Works through the actions in turn, one at a time, for both the undisturbed phase and the two
// with byte faults.
void SoakBenchScenario::Operate(Clock::time_point now) {
    KeepConnected(now);
    if (ActionRunning()) {
        RunAction(now);
        return;
    }
    // Reached only with no action running, so the phase does not cut a command in half. An action
    // started just before the 20 s are over can extend it by up to the action's own limit of 90 s.
    if (now >= m_operateUntil) {
        // Without this test, losses of the undisturbed phase would go to the withheld report,
        // FaultOf's default entry.
        if (m_phase != Phase::Operate)
            FaultOf(m_phase).linkLosses += m_figures.linkLosses - m_lossesAtFault;
        NextPhase(now);
        return;
    }
    if (!Idle()) return;
    const auto action = static_cast<Action>(m_nextAction);
    // The position is kept across phases and rounds, so a phase goes on where the last one stopped
    // and a short phase does not keep repeating the first actions.
    m_nextAction = (m_nextAction + 1) % kActions;
    StartAction(action, now);
}

// Waits for the state the fault is meant for: a transfer busy for at least 3 s, or an idle window
// with no action. Only then is the fault set and the baselines taken. A phase that gives up here
// counts as not injected and adds no episode.
void SoakBenchScenario::InjectFault(Clock::time_point now) {
    if (now - m_phaseSince > kNoticeLimit) {
        // The window never came to the state the fault was meant for.
        ++m_figures.faultsNotInjected;
        NextPhase(now);
        return;
    }
    if (!ActionRunning()) KeepConnected(now);
    // Asked again rather than in an else, because KeepConnected may just have started a Connect,
    // whose first click can then go out in the same tick.
    if (ActionRunning()) RunAction(now);
    if (m_duringTransfer) {
        if (!Busy()) {
            if (!ActionRunning() && Idle()) StartAction(Action::DownloadTable, now);
            return;
        }
        // Too early a fault would meet the preparation of the download instead of its data.
        if (!m_busySince || now - *m_busySince < kDownloadBeforeFault) return;
    } else if (ActionRunning() || !Idle()) {
        return;
    }
    switch (m_phase) {
        case Phase::Silence:
            m_sim.SetFaults(kSilentFaults);
            break;
        case Phase::HangUp:
            m_sim.ToggleCable();
            break;
        case Phase::Withheld:
            m_sim.SetFaults(kWithheldFaults);
            break;
        default:
            break;
    }
    m_injected = true;
    m_faultAt = now;
    // Remembered because a tool already stuck before the fault cannot be blamed for not noticing
    // it; WatchFault then counts the episode as not judged.
    m_injectedWhileStuck = m_busyCountedStuck;
    // These counts are totals of the whole run, so WatchFault can only recognise what this fault
    // caused by its difference from them.
    m_lossesAtFault = m_figures.linkLosses;
    m_timeoutsAtFault = m_answers.BoxCount(kTransferTimedOut);
    m_completesAtFault = m_answers.BoxCount(kDownloadComplete);
    ++FaultOf(m_phase).episodes;
}

// Keeps the interrupted action going, since the boxes and losses that show the notice can come
// from it. The outcome is recorded once, guarded by m_faultEnded, while the way out may take more
// ticks until the cable is back.
void SoakBenchScenario::WatchFault(Clock::time_point now) {
    if (ActionRunning()) RunAction(now);
    FaultFigures& figures = FaultOf(m_phase);
    if (!m_faultEnded) {
        bool noticed = false;
        bool missed = now - m_faultAt > kNoticeLimit;
        if (m_phase == Phase::Withheld) {
            // The final report is withheld from the store configuration started once the sim has
            // taken the control; the tool notices by its transfer timeout.
            if (!m_storeStarted) {
                // The sim must have taken the control first; a store started earlier could still
                // get its final report and prove nothing.
                if (m_sim.TakenFaults() == kWithheldFaults && !ActionRunning() && Idle()) {
                    StartAction(Action::StoreConfiguration, now);
                    m_storeStarted = true;
                    // The notice time runs from the store, not from the control, as before it
                    // there is no report to withhold.
                    m_faultAt = now;
                }
                // The limit was worked out from the old start time. If the store begins on the
                // very tick at which the 60 s run out, this gives it its own full limit.
                missed = missed && !m_storeStarted;
            } else {
                noticed = m_answers.BoxCount(kTransferTimedOut) > m_timeoutsAtFault;
                // A completion box means the transfer ended well in spite of the fault, so waiting
                // for a timeout would be pointless.
                missed = missed || m_answers.BoxCount(kDownloadComplete) > m_completesAtFault;
            }
        } else {
            // For a silence or a pulled cable, noticing means that the tool gave up the link.
            noticed = m_figures.linkLosses > m_lossesAtFault;
        }
        if (!noticed && !missed) return;
        m_faultEnded = true;
        // A notice arriving on the same tick as the limit still counts as noticed, since only the
        // lack of one is looked at here.
        if (!noticed && m_injectedWhileStuck) ++figures.notJudged;
        figures.linkLosses += m_figures.linkLosses - m_lossesAtFault;
        if (noticed) {
            const double ms = MsSince(m_faultAt, now);
            ++figures.noticed;
            figures.totalNoticeMs += ms;
            figures.longestNoticeMs = std::max(figures.longestNoticeMs, ms);
        }
    }
    // A pulled cable goes back in before the check, as the operator plugs the adapter again.
    if (m_phase == Phase::HangUp && !m_sim.Plugged()) {
        // Asked once only: the call toggles, so a second one before the sim reports the cable as
        // plugged would pull it out again.
        if (!m_plugAsked && now - m_faultAt >= kPlugAfter) {
            m_sim.ToggleCable();
            m_plugAsked = true;
        }
        return;
    }
    NextPhase(now);
}

// Brings tool and sim to rest step by step, then compares the model with a dump of the unit. The
// order matters: cable in, faults gone, action finished, connected, idle for 2 s, and only then
// the dump, because a change still under way would look like a mismatch.
void SoakBenchScenario::Check(Clock::time_point now) {
    if (now - m_phaseSince > kCheckLimit) {
        ++m_figures.checksMissed;
        // Stray and lost bytes are judged only by the check after them, so when it is missed their
        // episode has no verdict. The other faults were already judged by WatchFault.
        if (const Phase before = kRound[(m_roundStep + kRound.size() - 1) % kRound.size()];
            before == Phase::Stray || before == Phase::Lost)
            ++FaultOf(before).notJudged;
        if (ActionRunning()) {
            ++m_figures.actionsUnfinished;
            // Dropped so that it does not run on into the next phase, where it would block the
            // actions or the fault.
            m_action.reset();
        }
        NextPhase(now);
        return;
    }
    if (!m_sim.Plugged()) {
        if (!m_plugAsked) {
            m_sim.ToggleCable();
            m_plugAsked = true;
        }
        return;
    }
    if (m_sim.TakenFaults() != kNoFaults) return;
    if (ActionRunning()) {
        RunAction(now);
        m_idleSince.reset();
        return;
    }
    KeepConnected(now);
    if (!Idle()) {
        // Any activity restarts the quiet time, so the 2 s must be without a break.
        m_idleSince.reset();
        return;
    }
    if (!m_idleSince) m_idleSince = now;
    if (now - *m_idleSince < kQuietBeforeCheck) return;
    // Asks on the first quiet tick, and again if no dump has come within 10 s. The ticks in
    // between fall through to TakeDump.
    if (!m_dumpAsked || now - m_dumpAskedAt > kDumpLimit) {
        m_sim.RequestDump();
        m_dumpAsked = true;
        m_dumpAskedAt = now;
        return;
    }
    const std::optional<SoakBenchSim::Memory> dump = m_sim.TakeDump();
    if (!dump) return;
    const bool same = CompareModel(*dump);
    SampleQuiet(now);
    // Moved only after CompareModel, which lists the frames since the old mark. Moving it earlier
    // would leave a mismatch note without the frames that explain it.
    m_framesAtCheck = m_tool.Logic().Frames().Written();
    // Stray and lost bytes are handled when the tool came out of them with the unit's values.
    const Phase before = kRound[(m_roundStep + kRound.size() - 1) % kRound.size()];
    if (same && (before == Phase::Stray || before == Phase::Lost)) ++FaultOf(before).noticed;
    NextPhase(now);
}

// Returns whether the tool's values agree with the unit's. Every comparison counts as a check, and
// only one that differs builds a note.
bool SoakBenchScenario::CompareModel(const SoakBenchSim::Memory& unit) {
    ++m_figures.checks;
    const ChannelModel& model = m_tool.Logic().Model();
    // The model as it would be with the unit's memory decoded into it: only what the unit
    // holds is replaced, the counts that move and what the tool works out itself stay.
    ChannelModel held = model;
    // The parameter block must be the first ParameterBlockSize bytes of the dump; the span takes
    // its length on trust.
    DecodeParameterImage(
        held, std::span<const std::uint8_t, ParameterBlockSize>(unit.data(), ParameterBlockSize));
    for (std::size_t k = 0; k < held.connectors.size(); ++k) {
        held.connectors[k].positionCount = model.connectors[k].positionCount;
        held.connectors[k].onFlag = model.connectors[k].onFlag;
    }
    // Not decoded from the dump but taken from the sim's constants, so a wrong identification in
    // the model also shows as a mismatch.
    held.unitTypeCode = SoakBenchSim::kUnitType;
    held.ipVersion = SoakBenchSim::kIpVersion;
    held.resolution = model.resolution;
    held.scalePitch = model.scalePitch;
    if (held == model) return true;
    ++m_figures.mismatches;
    if (m_figures.mismatchNotes.size() < kMismatchNotes) {
        const std::vector<std::string> items = Differences(model, held);
        std::string note = std::string("after ") +
                           NameOf(kRound[(m_roundStep + kRound.size() - 1) % kRound.size()]) +
                           ", round " + std::to_string(m_figures.rounds) + " (model/unit):";
        for (std::size_t i = 0; i < items.size() && i < kDifferencesPerNote; ++i)
            note += (i == 0 ? " " : ", ") + items[i];
        // With 9 differences the note names 6 and ends in "3 more".
        if (items.size() > kDifferencesPerNote)
            note += ", " + std::to_string(items.size() - kDifferencesPerNote) + " more";
        // The frames that could have given the values, since the check before.
        const bool versions = std::any_of(items.begin(), items.end(), [](const std::string& i) {
            return i.starts_with("OS version") || i.starts_with("IP version");
        });
        std::vector<std::string> frames = FramesSinceCheck(versions ? "identification" : "");
        // There are only two version items, so with more than two something else differs as well,
        // and its value came in by register or memory frames.
        if (!versions || items.size() > 2) {
            for (std::string& line : FramesSinceCheck("register value"))
                frames.push_back(std::move(line));
            for (std::string& line : FramesSinceCheck("memory block"))
                frames.push_back(std::move(line));
        }
        for (const std::string& line : frames) note += "\n      " + line;
        std::printf("[%5.1f min] model check: %s\n", MsSince(m_began, Clock::now()) / 60000.0,
                    note.c_str());
        std::fflush(stdout);
        m_figures.mismatchNotes.push_back(std::move(note));
    }
    return false;
}

// Finds received frames by the words that follow "recv" and its two spaces in the log's lines, and
// pairs each with the line before it, usually what led to it. Empty words give no lines.
std::vector<std::string> SoakBenchScenario::FramesSinceCheck(const std::string& words) const {
    std::vector<std::string> found;
    if (words.empty()) return found;
    std::string before;
    std::size_t matches = 0;
    m_tool.Logic().Frames().ForEachSince(m_framesAtCheck, [&](const std::string& line) {
        if (line.find(" recv  " + words) != std::string::npos) {
            ++matches;
            // Each match adds two lines, so 6 lines are 3 matches. Later ones are only counted: 5
            // matches end in "2 more".
            if (found.size() < 2 * kFramesPerNote) {
                found.push_back("after: " + Shortened(before));
                found.push_back("   " + Shortened(line));
            }
        }
        before = line;
    });
    if (matches > kFramesPerNote)
        found.push_back(std::to_string(matches - kFramesPerNote) + " more " + words);
    return found;
}

// Collects the state of action, transfer, port, timers and sim at one moment, since by the end of
// the run nothing of it could be recovered.
std::string SoakBenchScenario::DescribeStuck(Clock::time_point now) const {
    const TransferState& t = m_tool.Logic().Transfer();
    QtTimers& timers = m_tool.MainWindow().timers();
    const auto running = [&timers](int id) { return timers.isRunning(id) ? "on" : "off"; };
    std::string note = std::string("phase ") + NameOf(m_phase) + ", command " +
                       (m_action ? NameOf(m_action->action) : "none");
    if (m_action) {
        note += " (" + std::to_string(m_action->clicks.size()) + " clicks left, " +
                std::to_string(static_cast<long long>(MsSince(m_action->since, now) / 1000)) +
                " s)";
    }
    note += std::string(", transfer running ") + (t.transferRunning ? "yes" : "no") + ", kind " +
            KindName(t.transferKind) + ", bytes sent " + std::to_string(t.bytesSent) +
            ", save mode " + (t.tableMemorySaveMode ? "on" : "off") + ", reload " +
            (t.reloadAfterDownload ? "yes" : "no") + ", connected " + (Connected() ? "yes" : "no") +
            ", port " + (m_tool.Port().isOpen() ? "open" : "closed") + ", timers poll " +
            running(PollCycle::PollTimer) + " monitor " + running(PollCycle::MonitorTimer) +
            " transfer " + running(PollCycle::TransferTimer) + ", a modal window " +
            (ModalUp() ? "up" : "not up") + ", sim faults '" + m_sim.TakenFaults() + "'" +
            (m_sim.Plugged() ? "" : ", cable pulled") + "; the last frames:";
    std::vector<std::string> last;
    const FrameLog& log = m_tool.Logic().Frames();
    const std::uint64_t written = log.Written();
    // The counts are unsigned, so with fewer than 8 frames written a plain subtraction would wrap
    // to a huge number and list nothing.
    log.ForEachSince(written > kLastFrames ? written - kLastFrames : 0,
                     [&last](const std::string& line) { last.push_back(Shortened(line)); });
    for (const std::string& line : last) note += "\n      " + line;
    return note;
}

// Replaces whatever action is set, so callers first make sure that none is running. Nothing is
// clicked yet; RunAction does that.
void SoakBenchScenario::StartAction(Action action, Clock::time_point now) {
    if (action == Action::Ratio) {
        // The answer must be ready before the click that opens the ratio window. The turn flips
        // between 0 and 1, so 3/8 and 1/4 alternate and each entry changes the setting.
        m_answers.SetRatio(kRatios[static_cast<std::size_t>(m_ratioTurn)]);
        m_ratioTurn = 1 - m_ratioTurn;
    }
    // Reconnects are spaced from the start of the attempt, so one that fails or is skipped also
    // holds back the next.
    if (action == Action::Connect) m_lastConnectClick = now;
    // The last click starts as now, so that the wait for the first control is measured from the
    // start of the action.
    m_action = RunningAction{action, ClicksOf(action), now, now, 0};
}

// Requires a running action. It ends in one of three ways: done, skipped because a control did not
// show, or unfinished at the 90 s limit.
void SoakBenchScenario::RunAction(Clock::time_point now) {
    RunningAction& running = *m_action;
    if (now - running.since > kActionLimit) {
        ++m_figures.actionsUnfinished;
        m_action.reset();
        return;
    }
    if (!running.clicks.empty()) {
        // The window a click opened is answered first, and a panel it showed is laid out.
        if (ModalUp() || now - running.lastClick < kClickSettle) return;
        if (Click(running.clicks.front())) {
            running.clicks.pop_front();
            running.lastClick = now;
            running.settledTicks = 0;
        } else if (now - running.lastClick > kControlWait) {
            ++m_figures.actionsSkipped;
            m_action.reset();
        }
        return;
    }
    // Done once the window is quiet again for a few ticks (a connect: loaded, or lost again).
    const bool settled = Quiet() && (running.action != Action::Connect || !m_loadPending) &&
                         now - running.lastClick >= kClickSettle;
    // One unsettled tick sets the count back to 0. Short gaps, as between two parts of a command,
    // therefore do not pass for its end.
    running.settledTicks = settled ? running.settledTicks + 1 : 0;
    if (running.settledTicks < kSettledTicks) return;
    ++m_figures.actionsDone[static_cast<std::size_t>(running.action)];
    m_action.reset();
}

// Leaves the link alone while the cable is out, where an attempt could only fail, and tries at
// most once every 3 s.
void SoakBenchScenario::KeepConnected(Clock::time_point now) {
    if (Connected() || ActionRunning() || !Quiet() || !m_sim.Plugged()) return;
    if (now - m_lastConnectClick < kReconnectEvery) return;
    StartAction(Action::Connect, now);
}

// True means that the click is on its way, not that it has happened. An id without a visible,
// enabled button gives false, which RunAction treats as not yet there.
bool SoakBenchScenario::Click(int id) {
    auto* button = qobject_cast<QAbstractButton*>(m_tool.MainWindow().controls().widget(id));
    if (!button || !button->isVisible() || !button->isEnabled()) return false;
    // Posted: a click that opens a modal window must not hold the driver's timeout.
    Post(&m_driver, [this, id, button = QPointer<QAbstractButton>(button)] {
        // The window may have destroyed the button between the posting and this call; the guarded
        // pointer is then null.
        if (!button) return;
        button->click();
        if (id != main_ids::BtnConnect) return;
        ++m_figures.connectClicks;
        // Counted only if the link is up when the click returns, so connect clicks less reconnects
        // are the failed attempts.
        if (Connected()) {
            ++m_figures.reconnects;
            m_loadPending = true;
            // Set here rather than at the next tick, so a link that drops again before Observe
            // looks still counts as a loss.
            m_wasConnected = true;
        }
    });
    return true;
}

void SoakBenchScenario::SampleResident(Clock::time_point now) {
    m_nextSample = now + kSampleEvery;
    const Statm statm = ReadStatm();
    Figures::Resident sample{MsSince(m_began, now) / 1000.0,
                             statm.residentKb,
                             std::nullopt,
                             statm.residentKb - statm.sharedKb,
                             HeapInUseKb(),
                             m_tool.Logic().Frames().HeldBytes() / 1024};
    // Samples 0, 6, 12 and so on are trimmed. The resident figure was read before the trim and
    // trimmedKb after it, so their difference is what malloc was holding without need.
    if (m_figures.resident.size() % kSamplesPerTrim == 0) {
        ::malloc_trim(0);
        sample.trimmedKb = ResidentKb();
    }
    m_figures.resident.push_back(sample);
}

// Trims before reading, unlike SampleResident, so both resident figures are the same value. Taken
// at an idle window after a check, these samples compare well over a long run and show a leak more
// clearly.
void SoakBenchScenario::SampleQuiet(Clock::time_point now) {
    ::malloc_trim(0);
    const Statm statm = ReadStatm();
    m_figures.quiet.push_back({MsSince(m_began, now) / 1000.0, statm.residentKb, statm.residentKb,
                               statm.residentKb - statm.sharedKb, HeapInUseKb(),
                               m_tool.Logic().Frames().HeldBytes() / 1024});
}

void SoakBenchScenario::PrintProgress(Clock::time_point now) {
    m_nextProgress = now + kProgressEvery;
    const SoakBenchSim::Counts& sim = m_sim.Seen();
    // The casts match %llu, as the 64-bit counters may be of another type of the same size.
    std::printf(
        "[%5.1f min] round %llu, %s: link losses %llu, reconnects %llu, transfers done %llu, "
        "timed out %llu, checks %llu (mismatches %llu), longest busy %.1f s, resident %.1f MB "
        "(heap in use %.1f MB, frame log %.2f MB); "
        "sim: %llu stray, %llu lost, %llu silences, %llu pulls, %llu withheld\n",
        MsSince(m_began, now) / 60000.0, static_cast<unsigned long long>(m_figures.rounds),
        NameOf(m_phase), static_cast<unsigned long long>(m_figures.linkLosses),
        static_cast<unsigned long long>(m_figures.reconnects),
        static_cast<unsigned long long>(m_answers.BoxCount(kDownloadComplete)),
        static_cast<unsigned long long>(m_answers.BoxCount(kTransferTimedOut)),
        static_cast<unsigned long long>(m_figures.checks),
        static_cast<unsigned long long>(m_figures.mismatches), m_figures.longestBusyMs / 1000.0,
        static_cast<double>(ResidentKb()) / 1024.0, static_cast<double>(HeapInUseKb()) / 1024.0,
        static_cast<double>(m_tool.Logic().Frames().HeldBytes()) / (1024.0 * 1024.0),
        static_cast<unsigned long long>(sim.strayBytes),
        static_cast<unsigned long long>(sim.lostBytes),
        static_cast<unsigned long long>(sim.silences), static_cast<unsigned long long>(sim.pulls),
        static_cast<unsigned long long>(sim.withheldFinals));
    std::fflush(stdout);
}

// The first error is kept. A failure reported after the end, such as Start returning false while
// the application quits, changes nothing.
void SoakBenchScenario::Fail(std::string error) {
    if (m_phase == Phase::Done) return;
    m_error = std::move(error);
    Finish();
}

void SoakBenchScenario::Finish() {
    const auto now = Clock::now();
    m_figures.ranMs = MsSince(m_began, now);
    // Sampled outside the 10 s rhythm, so that the figures also cover the last moments of the run.
    SampleResident(now);
    m_sim.ReadLog();
    // Set before the modal window is closed, because closing it can run code that comes back to
    // OnDrive or Fail, and both return at once in this phase.
    m_phase = Phase::Done;
    m_driver.stop();
    // Out of any modal loop first, so the application's own loop is the one that ends.
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace vorn::bench
