/*
 * Runs vorn-cli processes one after another against a vorn-sim while faults come and go, and sorts
 * finished runs into successes, explained and unexplained failures. A timer drives two state
 * machines side by side: the phase, which switches the sim's faults, and the step, which goes from
 * Idle through Running and AwaitDump back to Idle. StartRun launches a process, OnFinished
 * collects its output and asks for a memory dump, and Judge compares the two once the dump is
 * there. The machines meet in m_during, the faults held against the current run, which Judge reads
 * and then clears. Begin comes first; End and Stop leave the step at Stopped.
 */
#include "SoakBenchCli.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "comp/PointFile.h"
#include "comp/WorkingTable.h"

namespace vorn::bench {

namespace {

using namespace std::chrono_literals;
using Phase = SoakBenchCli::Phase;

// Limits and spans are tested at ticks, so a fault, a kill or a new run can come about this much
// later than its time.
constexpr auto kTick = 50ms;
constexpr auto kFaultSpan = 30s;    // operating, stray bytes, lost bytes
constexpr auto kInjectLimit = 90s;  // for a run to be under way, or a download to be judged
constexpr auto kIntoRun = 300ms;    // a silence or a pull meets the connect or the operation
constexpr auto kIntoTransfer = 3s;  // a few slices of the block on the wire first
constexpr auto kSilenceFor = 6s;    // twice the runs' --timeout
constexpr auto kPlugAfter = 2s;
constexpr auto kRunLimit = 120s;  // a table download takes 23 s
constexpr auto kDumpLimit = 10s;
constexpr auto kAfterFailure = 1s;  // a production line's pause before it goes on
constexpr auto kProgressEvery = 60s;
constexpr std::size_t kNotes = 8;
constexpr std::size_t kFrameLines = 12;
constexpr std::size_t kFrameLineChars = 150;  // a memory block's hex alone is 6 KB

// The sim's faults in its control file's words; a cli run has few responses, so they come more
// often than the window's.
const std::string kStrayFaults = "stray-every 3";
const std::string kLostFaults = "drop-every 7";
const std::string kSilentFaults = "silent";
const std::string kWithheldFaults = "no-final-progress";
// The word TakenFaults() gives once no fault is in force. Faults are switched off by passing an
// empty text to SetFaults, so the request and the confirmation are spelled differently.
const std::string kNoFaults = "none";

const char* const kTimeout = "3";
const char* const kConfigurationFile = "saved.dat";
const char* const kTableFile = "table.mem";
const char* const kBuiltTableFile = "sent.mem";
const char* const kFrameLogFile = "frames.log";
const std::array<const char*, 2> kPointFiles{"rise.comp", "fall.comp"};

// A register no setting decodes, which the loop writes; the reads also take settings.
constexpr std::uint16_t kScratchRegister = 0x8200;
constexpr std::array<std::uint16_t, 5> kReadRegisters{0x8000, 0x8004, 0x8044, 0x8074,
                                                      kScratchRegister};

// Bare hex digits for the command line, without a prefix: 0x8044 becomes "8044". The judge's
// function of the same name adds 0x for its notes.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
    return text;
}

// A file that is missing or cannot be opened gives an empty vector, the same as an empty file.
// Callers rely on this: a run that wrote nothing is judged on zero bytes.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file that is not there is no error here, which is the normal case in the first turn.
void Remove(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// A slope over 80 mm of CN1's axis, rising or falling, nine points.
std::string PointFileText(bool rising) {
    PointList points;
    // The rising file goes from -2000 at -40000 to 2000 at 40000, the falling one from 1000 to
    // -1000, so successive table downloads differ in slope as well as direction.
    for (std::int32_t position = -40000; position <= 40000; position += 10000) {
        const auto k = static_cast<std::size_t>(points.count++);
        points.positions[k] = position;
        points.values[k] = rising ? position / 20 : -position / 40;
    }
    return WritePointFile(points, RowOrder::AsListed);
}

std::string Shortened(const std::string& line) {
    return line.size() <= kFrameLineChars ? line : line.substr(0, kFrameLineChars) + " ...";
}

// Words for notes and for the keys of explainedBy. The value -1 is not an exit code of the
// process: OnFinished sets it when the process did not exit normally.
const char* ExitName(int exit) {
    switch (exit) {
        case 1:
            return "several failures";
        case 2:
            return "usage error";
        case 3:
            return "no device";
        case 4:
            return "no answer";
        case 5:
            return "refused";
        case 6:
            return "transfer failed";
        case 7:
            return "not written";
        case 8:
            return "declined";
        case 130:
            return "interrupted";
        case -1:
            return "killed at the limit or by a signal";
        default:
            return "unknown";
    }
}

}  // namespace

const char* SoakBenchCli::NameOf(Phase phase) {
    switch (phase) {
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
    }
    return "?";
}

SoakBenchCli::SoakBenchCli(SoakBenchSim& sim, std::string cliPath, std::string folder)
    : m_sim(sim), m_cliPath(std::move(cliPath)), m_folder(std::move(folder)) {
    m_tick.setInterval(kTick);
    QObject::connect(&m_tick, &QTimer::timeout, &m_tick, [this] { OnTick(); });
    m_process.setProgram(QString::fromStdString(m_cliPath));
    m_process.setWorkingDirectory(QString::fromStdString(m_folder));
    // Every question is answered No unless --yes; the runs give --yes where they download.
    m_process.setStandardInputFile(QProcess::nullDevice());
    QObject::connect(
        &m_process, &QProcess::finished, &m_tick,
        [this](int exitCode, QProcess::ExitStatus status) { OnFinished(exitCode, status); });
    // A process that fails to start emits no finished signal, so without this handler the step
    // would stay at Running for good. A crash does emit finished and is judged there like any
    // other run.
    QObject::connect(&m_process, &QProcess::errorOccurred, &m_tick,
                     [this](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) Stop("cannot start " + m_cliPath);
                     });
}

std::string SoakBenchCli::Path(const char* name) const {
    return m_folder + "/" + name;
}

double SoakBenchCli::Minutes(Clock::time_point now) const {
    return std::chrono::duration<double, std::ratio<60>>(now - m_began).count();
}

// The point files are written before the timer starts, as the table downloads take them by name.
// m_countsBefore starts from the sim's present counts, so that bytes disturbed before the phase
// are not held against the first run. m_nextRunAt still has its default value, the clock's epoch,
// so the first tick may start a run at once.
bool SoakBenchCli::Begin() {
    for (std::size_t i = 0; i < kPointFiles.size(); ++i) {
        std::ofstream out(Path(kPointFiles[i]), std::ios::binary | std::ios::trunc);
        out << PointFileText(i == 0);
        // Small writes stay in the stream's buffer, so a full disk may show itself only when they
        // are flushed.
        if (!out.flush()) {
            m_figures.error = "cannot write " + Path(kPointFiles[i]);
            return false;
        }
    }
    const auto now = Clock::now();
    m_began = now;
    m_nextProgress = now + kProgressEvery;
    m_countsBefore = m_sim.Seen();
    m_figures.rounds = 1;
    Enter(Phase::Operate, now);
    m_tick.start();
    return true;
}

void SoakBenchCli::End() {
    if (m_step == Step::Stopped) return;
    m_tick.stop();
    // Stopped is set before the kill because waitForFinished can deliver the finished signal
    // inside this function; OnFinished then returns at its guard instead of asking for a dump. A
    // run still waiting for its dump counts as cut too, since it will not be judged.
    const Step was = std::exchange(m_step, Step::Stopped);
    if (was == Step::Running || was == Step::AwaitDump) ++m_figures.cutByEnd;
    if (was == Step::Running) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    m_figures.ranMs = std::chrono::duration<double, std::milli>(Clock::now() - m_began).count();
}

// Ends the phase early with a reason. The guard keeps the first reason when a second error
// follows, and End still fills in the running time, so the figures gathered so far can be
// reported.
void SoakBenchCli::Stop(std::string error) {
    if (m_step == Step::Stopped) return;
    m_figures.error = std::move(error);
    std::printf("[%5.1f min] vorn-cli phase stopped: %s\n", Minutes(Clock::now()),
                m_figures.error.c_str());
    std::fflush(stdout);
    End();
}

void SoakBenchCli::OnTick() {
    if (m_step == Step::Stopped) return;
    const auto now = Clock::now();
    m_sim.ReadLog();
    if (!m_sim.Process().Running()) {
        Stop("its vorn-sim ended");
        return;
    }
    // Noted before Schedule may switch a fault off, so that a silence or a pull ending at this
    // very tick still counts for the current run.
    NoteFaultsNow();
    Schedule(now);
    switch (m_step) {
        case Step::Idle:
            if (now >= m_nextRunAt) StartRun(now);
            break;
        case Step::Running:
            // The kill is sent once. The end of the process then arrives in OnFinished as exit -1,
            // which no fault explains, so a run that hangs is counted as unexplained.
            if (!m_killed && now - m_runStarted > kRunLimit) {
                m_killed = true;
                m_process.kill();
            }
            break;
        case Step::AwaitDump:
            // Judge returns the step to Idle, so the next run starts at a later tick at the
            // earliest. A dump that stays away is asked for again after each limit, without a
            // bound on the number of tries, and the run keeps waiting for its verdict.
            if (const std::optional<SoakBenchSim::Memory> unit = m_sim.TakeDump()) {
                Judge(*unit);
            } else if (now - m_dumpAskedAt > kDumpLimit) {
                ++m_figures.dumpsAgain;
                m_sim.RequestDump();
                m_dumpAskedAt = now;
            }
            break;
        case Step::Stopped:
            return;
    }
    if (now >= m_nextProgress) PrintProgress(now);
}

// Flags are only ever set here, so a fault that came and went between two runs' verdicts stays
// noted until Judge clears it. Both the faults asked for and those the sim has taken count, which
// covers the delay at either end of a silence; in the same way a pull counts from the moment it is
// asked for until the cable is seen back in.
void SoakBenchCli::NoteFaultsNow() {
    const auto silent = [](const std::string& faults) {
        return faults.find(kSilentFaults) != std::string::npos;
    };
    m_during.silent = m_during.silent || silent(m_sim.Faults()) || silent(m_sim.TakenFaults());
    m_during.pulled = m_during.pulled || !m_sim.Plugged() || (m_pullAsked && !m_plugAsked);
}

void SoakBenchCli::SwitchFaults(const std::string& faults) {
    m_sim.SetFaults(faults);
    if (m_step == Step::AwaitDump) {
        m_sim.RequestDump();
        // The limit starts afresh with the new request, or the next tick could ask a second time.
        m_dumpAskedAt = Clock::now();
    }
}

// Clears what the phase before left in the schedule's flags. Silence and HangUp switch nothing on
// entry: they wait for a fitting run, and InjectFault counts their episode when the fault is
// really made. The other fault phases act, and count, right here.
void SoakBenchCli::Enter(Phase phase, Clock::time_point now) {
    m_phase = phase;
    m_phaseSince = now;
    m_injected = false;
    m_faultOff = false;
    m_pullAsked = false;
    m_plugAsked = false;
    m_withheldRunsJudged = 0;
    switch (phase) {
        case Phase::Operate:
            SwitchFaults("");
            break;
        case Phase::Stray:
        case Phase::Lost:
            SwitchFaults(phase == Phase::Stray ? kStrayFaults : kLostFaults);
            ++m_figures.episodes[static_cast<std::size_t>(phase)];
            break;
        case Phase::Silence:
        case Phase::HangUp:
            // Every other round in a download, so the fault also meets a transfer.
            m_duringTransfer = m_figures.rounds % 2 == 0;
            break;
        case Phase::Withheld:
            SwitchFaults(kWithheldFaults);
            ++m_figures.episodes[static_cast<std::size_t>(phase)];
            break;
    }
}

// Relies on the enumerators running from 0 to kPhases - 1. After Withheld, 5, the next number is
// 6, which wraps to Operate and opens a new round. The round's parity later decides whether
// Silence and HangUp wait for a download: round 1 takes any run, round 2 a download.
void SoakBenchCli::NextPhase(Clock::time_point now) {
    auto next = static_cast<std::size_t>(m_phase) + 1;
    if (next == kPhases) {
        next = 0;
        ++m_figures.rounds;
    }
    Enter(static_cast<Phase>(next), now);
}

// Without m_duringTransfer any run qualifies, downloads too, once it has lasted 300 ms. With it,
// just a download that has been going for 3 s does; other runs are passed over until one comes.
bool SoakBenchCli::RunUnderWay(Clock::time_point now) const {
    if (m_step != Step::Running) return false;
    if (!m_duringTransfer) return now - m_runStarted >= kIntoRun;
    return IsTransfer(m_run.operation) && now - m_runStarted >= kIntoTransfer;
}

// Called at each tick of a Silence or HangUp phase until the fault is made. If no fitting run
// turns up within 90 s, the phase is given up and counted, so the rounds go on even when downloads
// keep ending early.
void SoakBenchCli::InjectFault(Clock::time_point now) {
    if (now - m_phaseSince > kInjectLimit) {
        ++m_figures.faultsNotInjected;
        NextPhase(now);
        return;
    }
    if (!RunUnderWay(now)) return;
    if (m_phase == Phase::Silence) {
        SwitchFaults(kSilentFaults);
    } else {
        m_sim.ToggleCable();
        m_pullAsked = true;
    }
    // Noted at once: the run may finish before the next tick, and its failure must still find the
    // fault that caused it.
    NoteFaultsNow();
    m_injected = true;
    m_injectedAt = now;
    ++m_figures.episodes[static_cast<std::size_t>(m_phase)];
}

void SoakBenchCli::Schedule(Clock::time_point now) {
    switch (m_phase) {
        case Phase::Operate:
        case Phase::Stray:
        case Phase::Lost:
            if (now - m_phaseSince >= kFaultSpan) NextPhase(now);
            return;
        case Phase::Silence:
            if (!m_injected) {
                InjectFault(now);
            } else if (!m_faultOff) {
                if (now - m_injectedAt >= kSilenceFor) {
                    SwitchFaults("");
                    m_faultOff = true;
                }
            } else if (m_sim.TakenFaults() == kNoFaults) {
                // Leaving waits for the sim's confirmation, not just for the request, so the next
                // phase does not start with the silence still in force.
                NextPhase(now);
            }
            return;
        case Phase::HangUp:
            if (!m_injected) {
                InjectFault(now);
            } else if (!m_plugAsked) {
                // ToggleCable reverses whatever state the cable is in, so the second call waits
                // until the first has visibly taken effect; two seconds alone would not show that.
                if (!m_sim.Plugged() && now - m_injectedAt >= kPlugAfter) {
                    m_sim.ToggleCable();
                    m_plugAsked = true;
                }
            } else if (m_sim.Plugged()) {
                NextPhase(now);
            }
            return;
        case Phase::Withheld:
            // One judged download is enough. The time limit ends the phase when no download gets
            // that far.
            if (m_withheldRunsJudged > 0 || now - m_phaseSince > kInjectLimit) NextPhase(now);
            return;
    }
}

void SoakBenchCli::StartRun(Clock::time_point now) {
    const auto operation = static_cast<CliOperation>(m_nextOperation);
    // The position moves on before anything can return, so an operation that is skipped does not
    // block the loop. The turn also goes up here, which means that the last operation of a turn
    // already sees the next turn's number.
    m_nextOperation = (m_nextOperation + 1) % kCliOperations;
    if (m_nextOperation == 0) ++m_turn;
    const bool configurationGiven =
        operation == CliOperation::CompareConfig || operation == CliOperation::DownloadConfig;
    // The step stays Idle and m_nextRunAt is unchanged, so the next tick goes on with the
    // following operation. Once a save has succeeded, this no longer applies.
    if (configurationGiven && !m_haveConfiguration) {
        ++m_figures.notRun;
        return;
    }
    m_run = CliRunRecord{};
    m_run.operation = operation;
    QStringList arguments{QString::fromLatin1(CliOperationName(operation))};
    const auto add = [&arguments](const std::string& argument) {
        arguments << QString::fromStdString(argument);
    };
    switch (operation) {
        case CliOperation::Identify:
        case CliOperation::ClearCounts:
            break;
        case CliOperation::ReadRegister:
            // Turn 0 reads 0x8000, turn 4 the scratch register, and turn 5 starts over with
            // 0x8000.
            m_run.address = kReadRegisters[m_turn % kReadRegisters.size()];
            add(Hex(m_run.address));
            break;
        case CliOperation::WriteRegister:
            m_run.address = kScratchRegister;
            // Every byte changes from one turn to the next.
            m_run.value = static_cast<std::uint32_t>(0x9E3779B9ULL * (m_turn + 1));
            // The product is cut to 32 bits, so the arguments are "8200 9e3779b9" at turn 0 and
            // "8200 3c6ef372" at turn 1.
            add(Hex(m_run.address));
            add(Hex(m_run.value));
            break;
        case CliOperation::SaveConfig:
            add(kConfigurationFile);
            break;
        case CliOperation::CompareConfig:
        case CliOperation::DownloadConfig:
            // Read before the process starts, so the judge has the bytes that this run was given.
            // The argument is a bare name because the process works in m_folder, while the bench
            // itself needs the full path.
            m_run.file = ReadFile(Path(kConfigurationFile));
            add(kConfigurationFile);
            if (operation == CliOperation::DownloadConfig) add("--yes");
            break;
        case CliOperation::ReadTable:
            // Without the removal, a run that wrote no file would be judged on the one from an
            // earlier turn. The built table and the frame log are removed for the same reason.
            Remove(Path(kTableFile));
            add(kTableFile);
            break;
        case CliOperation::DownloadTable:
            Remove(Path(kBuiltTableFile));
            add("CN1");
            add(kPointFiles[m_turn % kPointFiles.size()]);
            add("--yes");
            add("--mem");
            add(kBuiltTableFile);
            break;
        case CliOperation::WatchCounts:
            add("--count");
            add(std::to_string(kWatchedReports));
            break;
    }
    Remove(Path(kFrameLogFile));
    add("--device");
    add(m_sim.Process().LinkPath());
    add("--json");
    add("--timeout");
    add(kTimeout);
    add("--frame-log");
    add(kFrameLogFile);
    m_process.setArguments(arguments);
    // The run's state is complete before start(), so a signal raised from within that call finds
    // it in place.
    m_step = Step::Running;
    m_runStarted = now;
    m_killed = false;
    // A download that began before the sim took the setting may have met an ordinary final report,
    // so Judge does not let it end the Withheld phase.
    m_withheldTakenAtStart = m_sim.TakenFaults() == kWithheldFaults;
    m_process.start();
}

void SoakBenchCli::OnFinished(int exitCode, QProcess::ExitStatus status) {
    // Drops the signal of a process that End has killed.
    if (m_step != Step::Running) return;
    m_run.exit = status == QProcess::NormalExit ? exitCode : -1;
    const QByteArray out = m_process.readAllStandardOutput();
    m_process.readAllStandardError();
    for (const QByteArray& line : out.split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        // A line that is not a JSON object is counted, not kept. For a successful run WrongValues
        // turns such a line into a finding.
        if (error.error == QJsonParseError::NoError && document.isObject()) {
            m_run.lines.push_back(document.object());
        } else {
            ++m_run.otherLines;
        }
    }
    switch (m_run.operation) {
        case CliOperation::SaveConfig:
            m_run.file = ReadFile(Path(kConfigurationFile));
            if (m_run.exit == 0) m_haveConfiguration = true;
            break;
        case CliOperation::ReadTable:
            m_run.file = ReadFile(Path(kTableFile));
            break;
        case CliOperation::DownloadTable:
            m_run.builtTable = ReadFile(Path(kBuiltTableFile));
            break;
        default:
            break;
    }
    // What the sim injected meanwhile: its log has each fault before the bytes went out.
    m_sim.ReadLog();
    NoteFaultsNow();
    // Stray, lost and withheld come from the growth of the sim's running totals: with 12 stray
    // bytes before and 15 now the flag is set, with 12 and 12 it is not. The dump is requested
    // after the process has ended, so it shows what the run left in the unit.
    const SoakBenchSim::Counts& seen = m_sim.Seen();
    m_during.stray = seen.strayBytes > m_countsBefore.strayBytes;
    m_during.lost = seen.lostBytes > m_countsBefore.lostBytes;
    m_during.withheld = seen.withheldFinals > m_countsBefore.withheldFinals;
    // Bytes sent from now on are on the line for the next run.
    m_countsBefore = seen;
    m_sim.RequestDump();
    m_dumpAskedAt = Clock::now();
    m_step = Step::AwaitDump;
}

// Needs the run's record, its faults and its frame log still in place, so it comes before the next
// StartRun. Wrong values are counted beside the verdict, not instead of it: a run can be a success
// and still have reported a wrong value.
void SoakBenchCli::Judge(const SoakBenchSim::Memory& unit) {
    const CliFaults faults = m_during;
    const std::vector<std::string> wrong = WrongValues(m_run, unit);
    OperationFigures& figures = m_figures.operations[static_cast<std::size_t>(m_run.operation)];
    ++figures.runs;
    const auto keep = [this](std::string note) {
        std::printf("[%5.1f min] vorn-cli %s\n", Minutes(Clock::now()), note.c_str());
        std::fflush(stdout);
        // Every note is printed, but only the first eight are stored, which bounds the memory a
        // long run can take.
        if (m_figures.notes.size() < kNotes) m_figures.notes.push_back(std::move(note));
    };
    if (!wrong.empty()) {
        ++figures.wrongValues;
        std::string items;
        for (const std::string& item : wrong) items += (items.empty() ? "" : ", ") + item;
        keep(Note(m_run, faults, "wrong value (reported/unit): " + items));
    }
    const std::string code =
        std::string(ExitName(m_run.exit)) + " (" + std::to_string(m_run.exit) + ")";
    if (Succeeded(m_run)) {
        ++figures.successes;
    } else if (Explains(m_run.operation, m_run.exit, faults)) {
        ++figures.explained;
        // The key joins code and faults, for example "no answer (4) with silence", so equal
        // failures under different faults are counted apart.
        ++m_figures.explainedBy[code + " with " + faults.Describe()];
    } else {
        ++figures.unexplained;
        keep(Note(m_run, faults, "unexplained " + code));
    }
    if (m_phase == Phase::Withheld && IsTransfer(m_run.operation) && m_withheldTakenAtStart)
        ++m_withheldRunsJudged;
    // The next run's faults run from here: what is on now carries over.
    m_during = {};
    NoteFaultsNow();
    m_step = Step::Idle;
    // After a success the next tick may start a run; after a failure the loop pauses for a second.
    m_nextRunAt = Clock::now() + (Succeeded(m_run) ? 0s : kAfterFailure);
}

// Builds the text from the record and from the frame log on disk, which the next StartRun removes.
// Long lines are shortened and just the last frames are shown, as the end of the log is nearest to
// the failure.
std::string SoakBenchCli::Note(const CliRunRecord& run, const CliFaults& faults,
                               const std::string& what) const {
    std::string note = std::string(CliOperationName(run.operation)) + ": " + what +
                       "; faults since the run before ended: " + faults.Describe() + "; phase " +
                       NameOf(m_phase);
    for (const QJsonObject& line : run.lines) {
        if (line.value(QLatin1String("event")).toString() != QLatin1String("result")) continue;
        note += "; message: " + line.value(QLatin1String("message")).toString().toStdString();
    }
    const std::vector<std::uint8_t> bytes = ReadFile(Path(kFrameLogFile));
    std::istringstream log(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> frames;
    for (std::string line; std::getline(log, line);) frames.push_back(Shortened(line));
    note +=
        "; its frames" +
        (frames.size() > kFrameLines ? std::string(" (the last ") + std::to_string(kFrameLines) +
                                           " of " + std::to_string(frames.size()) + ")"
                                     : std::string()) +
        ":";
    // With 40 frames the loop starts at index 28 and prints 12; with 12 or fewer it starts at 0.
    for (std::size_t i = frames.size() > kFrameLines ? frames.size() - kFrameLines : 0;
         i < frames.size(); ++i)
        note += "\n      " + frames[i];
    return note;
}

// Adds up the figures of all operations for one line. The run figures cover this phase, while the
// sim's figures are its own running totals.
void SoakBenchCli::PrintProgress(Clock::time_point now) {
    m_nextProgress = now + kProgressEvery;
    OperationFigures total;
    for (const OperationFigures& f : m_figures.operations) {
        total.runs += f.runs;
        total.successes += f.successes;
        total.explained += f.explained;
        total.unexplained += f.unexplained;
        total.wrongValues += f.wrongValues;
    }
    const SoakBenchSim::Counts& sim = m_sim.Seen();
    std::printf(
        "[%5.1f min] vorn-cli round %llu, %s: runs %llu, ok %llu, explained failures %llu, "
        "unexplained %llu, wrong values %llu; its sim: %llu stray, %llu lost, %llu silences, "
        "%llu pulls, %llu withheld\n",
        Minutes(now), static_cast<unsigned long long>(m_figures.rounds), NameOf(m_phase),
        static_cast<unsigned long long>(total.runs),
        static_cast<unsigned long long>(total.successes),
        static_cast<unsigned long long>(total.explained),
        static_cast<unsigned long long>(total.unexplained),
        static_cast<unsigned long long>(total.wrongValues),
        static_cast<unsigned long long>(sim.strayBytes),
        static_cast<unsigned long long>(sim.lostBytes),
        static_cast<unsigned long long>(sim.silences), static_cast<unsigned long long>(sim.pulls),
        static_cast<unsigned long long>(sim.withheldFinals));
    // Standard output is buffered in blocks when it goes to a file or a pipe, so without the flush
    // the line could appear much later.
    std::fflush(stdout);
}

}  // namespace vorn::bench
