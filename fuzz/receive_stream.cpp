// The unit's byte stream: the main window on fakes receives whatever the input says, between
// ticks of its timers and the operator's commands that start transfers, so the bytes go through
// the receive ring, the frame cut and the dispatch into the model, the progress and memory-block
// handlers, the parameter download and its reload. After every tick (which cuts at most one
// frame) and every other step the window's state must hold together:
// - every model field within its register bits, the selected connector CN1..CN4, the connector
//   records as the flags word has them;
// - the model only as the unit gave it: the position counts as a position report, each register
//   field as a register value for its own address or the parameter block it was decoded from;
//   the parameter block as a memory block sent while a parameter memory read was asked for, or
//   the opened file; the versions as an identification or the image;
// - a saved table memory file only as a memory block sent while a table memory read was asked;
// - the transfer state consistent: busy exactly while a transfer runs, which has a kind; the
//   reload only during a download; the status label shown or not; the conversion window's
//   request latched only while its download runs; connected only on an open port;
// - busy and an owed memory read end within their timeouts: neither lasts a minute of the
//   window's time (its transfer timer's ticks, or the poll timer's while that one is stopped)
//   once the unit has fallen silent and every byte it sent has been cut;
// - the unit receives only frames something asked for (see UnitRequests), at most one memory
//   read at a time, and no idle poll while a transfer runs but the one queued before it began.
//
// The window's receive ring is never overfilled: a step feeds only what the ring surely has
// room for (the rest is lost on the line), so every frame the window cuts is a run of bytes the
// unit sent together, and a frame found in the stream is one the unit could have sent.
//
// The input is a little program, one step per leading byte:
//   0x00..0x7F  n + 1 bytes from the unit follow (1..128)
//   0x80..0x8F  ticks: bits 0-1 the timer (poll, monitor, transfer, the monitor window's own),
//               bits 2-3 how many (1, 2, 4, 8); a timer that does not run does not tick
//   0x90..0x9F  a command of the operator (the table below)
//   0xA0..0xA7  scripts the next box: No / Cancel instead of the first button
//   0xA8..0xAF  while each of the next boxes is open, the timers tick (as modal boxes let them)
//   0xB0..0xBF  256 x (n + 1) bytes from the unit follow
//   0xC0..0xFF  nothing
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "CommandCutter.h"
#include "FedStream.h"
#include "FuzzCheck.h"
#include "ModelChecks.h"
#include "UnitRequests.h"
#include "app/AppOptions.h"
#include "app/CVORNDlg.h"
#include "app/CompareIds.h"
#include "app/ConversionIds.h"
#include "app/MainWindowIds.h"
#include "fakes/FakeControls.h"
#include "fakes/FakeDeviceList.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakePort.h"
#include "fakes/FakeTimers.h"
#include "fakes/FakeWindowSystem.h"
#include "link/CdsSerial.h"
#include "protocol/PollCycle.h"
#include "wire/Codes.h"

namespace {

using namespace vorn;
using fuzz::Check;
using fuzz::FedStream;

// How long busy or an owed memory read may last once the unit is silent: the transfer timeout is
// 10 s and the link watchdog some 5 s of the window's time; a minute leaves room for both.
constexpr std::int64_t kPatienceMs = 60000;
// What the receive ring holds at most.
constexpr std::size_t kReceiveRoom = CdsSerial::ReceiveCapacity - 1;

// As strings once, since the fake files are looked up by string after every step.
const std::string kConfigurationFile = "fuzz.dat";
const std::string kTableMemoryFile = "fuzz.mem";
// What every table memory file is named with, whichever name its save dialog took.
constexpr std::string_view kTableMemoryExtension = ".mem";

// The operator's commands a step may give (0x90 + index).
enum class Command {
    Connect,
    DownloadTable,
    ClearTable,
    SaveTableMemory,
    WriteToMem,
    SaveConfiguration,
    OpenConfiguration,
    SelectCn1,
    SelectCn2,
    SelectCn3,
    SelectCn4,
    MonitorButton,
    CountClear,
    RawRead,
    ConversionDownload,
    Connect2,  // a second entry, so connecting is as likely as the rest together
};

std::array<std::uint8_t, 16> CountBytes(const ChannelModel& model) {
    std::array<std::uint8_t, 16> bytes{};
    for (int k = 0; k < 4; ++k) {
        const auto v =
            static_cast<std::uint32_t>(model.connectors[static_cast<std::size_t>(k)].positionCount);
        for (int b = 0; b < 4; ++b) {
            bytes[static_cast<std::size_t>(4 * k + b)] = static_cast<std::uint8_t>(v >> (8 * b));
        }
    }
    return bytes;
}

bool CountsDiffer(const ChannelModel& a, const ChannelModel& b) {
    for (std::size_t k = 0; k < 4; ++k) {
        if (a.connectors[k].positionCount != b.connectors[k].positionCount) return true;
    }
    return false;
}

// The main window on fakes, as the window-level tests build it, with nothing on the disk: the
// remembered port lives in a folder that does not exist, so it is never written.
class FuzzedWindow {
  public:
    FuzzedWindow() {
        m_options.rememberedPortFile = "/nonexistent-vorn-fuzz/init.cfg";
        m_options.deviceFormat = "/nonexistent-vorn-fuzz/%d";
        m_dialogs.onBox([this](const std::string&) { TickInsideBox(); });
        m_window =
            std::make_unique<CVORNDlg>(m_port, m_dialogs, m_files, m_windows, m_devices, m_options);
        m_window->Attach(m_main, m_timers);
        m_window->OnInitDialog();
        m_checked = m_window->Model();
        fuzz::CheckModel(m_checked);
        fuzz::CheckConnectorBytes(m_checked);
        CheckStep();
    }

    void Run(std::span<const std::uint8_t> program) {
        m_fed.Reserve(program.size());
        std::size_t at = 0;
        while (at < program.size()) {
            const std::uint8_t op = program[at++];
            if (op >= 0x80 && op < 0x90) {
                Ticks(op);
                continue;
            }
            if (op < 0x80) {
                at = Feed(program, at, std::size_t{op} + 1);
            } else if (op < 0xA0) {
                Give(static_cast<Command>(op - 0x90));
            } else if (op < 0xA8) {
                m_dialogs.answer(op & 1 ? BoxAnswer::No : BoxAnswer::Cancel);
            } else if (op < 0xB0) {
                m_boxTicks = op - 0xA7;
            } else if (op < 0xC0) {
                at = Feed(program, at, 256 * (std::size_t{op} - 0xAF));
            }
            CheckStep();
        }
    }

  private:
    std::size_t Feed(std::span<const std::uint8_t> program, std::size_t at, std::size_t n) {
        const std::span<const std::uint8_t> bytes =
            program.subspan(at).first(std::min(n, program.size() - at));
        // Bytes reach the window only on an open port, as from a real one, and only as many as
        // its receive ring has room for.
        if (m_port.isOpen()) {
            const std::span<const std::uint8_t> kept =
                bytes.first(std::min(bytes.size(), kReceiveRoom - m_receiveFill));
            m_fed.Add(kept, m_lastRead);
            m_receiveFill += kept.size();
            if (!kept.empty()) m_heardMs = m_nowMs;
            m_port.feed(kept);
        }
        return at + bytes.size();
    }

    // Each tick cuts at most one frame: the window is checked after every one.
    void Ticks(std::uint8_t op) {
        static constexpr int kTimers[] = {PollCycle::PollTimer, PollCycle::MonitorTimer,
                                          PollCycle::TransferTimer, -1};
        const int timer = kTimers[op & 3];
        const int count = 1 << ((op >> 2) & 3);
        for (int i = 0; i < count; ++i) {
            if (timer < 0) {
                if (!MonitorTimers().tick(0)) return;
            } else {
                if (!m_timers.isRunning(timer)) return;
                AdvanceClock(timer);
                (void)m_timers.tick(timer);
            }
            CheckStep();
        }
    }

    // A modal box keeps the timers ticking: every running timer of the main window once.
    void TickInsideBox() {
        if (m_boxTicks == 0 || m_insideBox) return;
        --m_boxTicks;
        m_insideBox = true;
        for (const int timer :
             {PollCycle::PollTimer, PollCycle::MonitorTimer, PollCycle::TransferTimer}) {
            if (!m_timers.isRunning(timer)) continue;
            AdvanceClock(timer);
            (void)m_timers.tick(timer);
        }
        m_insideBox = false;
    }

    // The window's time: the transfer timer's ticks, the poll timer's while that one is stopped,
    // and the monitor timer's while neither runs (a window left so would never time out).
    void AdvanceClock(int timer) {
        const bool transfer = m_timers.isRunning(PollCycle::TransferTimer);
        const bool poll = m_timers.isRunning(PollCycle::PollTimer);
        if (timer == PollCycle::TransferTimer) {
            m_nowMs += PollCycle::TransferPeriodMs;
        } else if (timer == PollCycle::PollTimer && !transfer) {
            m_nowMs += PollCycle::PollPeriodMs;
        } else if (timer == PollCycle::MonitorTimer && !transfer && !poll) {
            m_nowMs += PollCycle::MonitorPeriodMs;
        }
    }

    void Give(Command command) {
        switch (command) {
            case Command::Connect:
            case Command::Connect2:
                return Press(main_ids::BtnConnect);
            case Command::DownloadTable:
                m_requests.TableDownload();
                return Press(main_ids::BtnDownloadTable);
            case Command::ClearTable:
                m_requests.TableDownload();
                return Press(main_ids::BtnClearTable);
            case Command::SaveTableMemory:
                m_requests.TableMemoryRead();
                // The save dialog, when the block comes, names the table memory file.
                ChooseFile(kTableMemoryFile);
                return Press(main_ids::BtnSaveTableMem);
            case Command::WriteToMem:
                m_requests.StoreConfiguration();
                return Press(main_ids::BtnWriteToMem);
            case Command::SaveConfiguration:
                ChooseFile(kConfigurationFile);
                return Press(main_ids::BtnSave);
            case Command::OpenConfiguration:
                ChooseFile(kConfigurationFile);
                m_windows.script(WindowTemplate::Compare, [](FakeWindowSystem::Window& w) {
                    w.logic->OnCommand(compare_ids::BtnOk);
                });
                return Press(main_ids::BtnOpen);
            case Command::SelectCn1:
                return Press(main_ids::BtnCn1);
            case Command::SelectCn2:
                return Press(main_ids::BtnCn2);
            case Command::SelectCn3:
                return Press(main_ids::BtnCn3);
            case Command::SelectCn4:
                return Press(main_ids::BtnCn4);
            case Command::MonitorButton:
                return Press(main_ids::BtnMonitor);
            case Command::CountClear:
                m_requests.CountClear();
                return Press(main_ids::BtnCountClear);
            case Command::RawRead:
                m_requests.RawRead(static_cast<std::uint16_t>(
                    std::strtoul(m_main.text(main_ids::EditAddress).c_str(), nullptr, 16)));
                return Press(main_ids::BtnRead);
            case Command::ConversionDownload:
                if (FakeWindowSystem::Window* conversion =
                        m_windows.modeless(WindowTemplate::Conversion)) {
                    m_requests.TableDownload();
                    conversion->logic->OnCommand(conversion_ids::BtnDownload);
                }
                return;
        }
    }

    // A name for the next file dialog. A press the window turns down leaves its name for the
    // dialog after, so the names are followed as the dialogs take them.
    void ChooseFile(const std::string& name) {
        m_dialogs.chooseFile(name);
        m_fileNames.push_back(name);
    }
    void FollowFileDialogs() {
        for (; m_dialogsSeen < m_dialogs.fileFilters().size(); ++m_dialogsSeen) {
            if (!m_fileNames.empty()) m_fileNames.pop_front();
        }
    }

    void Press(int id) {
        std::vector<std::uint8_t> fileBefore;
        if (id == main_ids::BtnOpen) {
            // The file the open dialog will name: any the window wrote may be the one.
            FollowFileDialogs();
            fileBefore = FileBytes(m_fileNames.front());
            if (fileBefore.size() >= ParameterBlockSize) {
                m_requests.ParameterDownload(
                    std::span<const std::uint8_t>(fileBefore).first(ParameterBlockSize));
            }
        }
        m_window->OnCommand(id);
        m_openedFile = std::move(fileBefore);
    }

    std::vector<std::uint8_t> FileBytes(const std::string& name) const {
        return m_files.has(name) ? m_files.bytes(name) : std::vector<std::uint8_t>{};
    }

    FakeTimers& MonitorTimers() { return m_windows.modeless(WindowTemplate::Monitor)->timers; }

    void CheckStep() {
        FollowFileDialogs();
        ReadFrameLog();
        CheckWire();
        // The model is held against the one the last step left, which passed these checks (the
        // first, the window's start, in the constructor): a model of the same bytes passes them
        // again, so only a changed one is checked and kept. Bytes, not fields, as the
        // comparison: one call instead of a traced comparison per field, and bytes that differ
        // only in padding or a float's sign of zero merely check the model once more.
        const ChannelModel& model = m_window->Model();
        static_assert(std::is_trivially_copyable_v<ChannelModel>);
        if (std::memcmp(&model, &m_checked, sizeof model) != 0) CheckChangedModel(model, m_checked);
        CheckFilesAndTransfer();
        CheckTimeouts();
    }

    // The frame log tells what the window queued and cut since the last step: which memory read
    // was asked for last, how much of what it received it has cut, and whether a memory block
    // was among it.
    void ReadFrameLog() {
        const FrameLog& log = m_window->Frames();
        std::uint64_t lines = 0;
        log.ForEachSince(m_logSeen, [&](const std::string& line) {
            ++lines;
            TakeLogLine(line);
        });
        Check(lines == log.Written() - m_logSeen, "the frame log kept every line of the step");
        m_logSeen = log.Written();
    }

    void TakeLogLine(const std::string& line) {
        // "<time> sent  <words>  | <hex>" or "<time> recv  ...": the code is the first hex byte.
        const std::size_t bar = line.find("  | ");
        Check(bar != std::string::npos && bar + 6 <= line.size(), "a log line shows its bytes");
        const auto code =
            static_cast<std::uint8_t>(std::strtoul(line.substr(bar + 4, 2).c_str(), nullptr, 16));
        if (line.find(" recv  ") < bar) {
            const std::size_t cut = 1 + static_cast<std::size_t>(rsp::PayloadLength(code));
            m_receiveFill -= std::min(m_receiveFill, cut);
            m_heardMs = m_nowMs;
            if (code == rsp::MemoryBlock) m_requests.BlockCut();
        } else if (code == cmd::ReadTableMemory) {
            m_lastRead = FedStream::Asked::TableMemory;
        } else if (code == cmd::ReadParameterMemory) {
            m_lastRead = FedStream::Asked::ParameterMemory;
        }
    }

    // What the unit received in this step, cut into frames; each must have been asked for.
    void CheckWire() {
        if (m_port.openedDevices().size() != m_opens) {
            // A connect drops what came before and owes nothing of the last one.
            m_opens = m_port.openedDevices().size();
            m_requests.Opened();
            m_receiveFill = 0;
            m_lastRead = FedStream::Asked::Nothing;
        }
        const TransferState& transfer = m_window->Transfer();
        if (!transfer.tableMemorySaveMode) m_requests.TableMemoryReadEnded();
        const bool throughTransfer = m_transferRan && transfer.transferRunning;
        m_cutter.Add(m_port.written(), [&](std::uint8_t code, std::span<const std::uint8_t> p) {
            // The idle poll queued before the transfer began may still go out, no other.
            if (code == cmd::IdlePoll && throughTransfer) {
                Check(++m_pollsInTransfer <= 1, "no idle poll while a transfer runs");
            }
            // Once the start request has gone, what came before it is dropped.
            if (code == cmd::StartRequest) m_receiveFill = 0;
            m_requests.Received(code, p, m_fed);
        });
        m_port.clearWritten();
        if (!transfer.transferRunning) m_pollsInTransfer = 0;
        m_transferRan = transfer.transferRunning;
        if (!m_port.isOpen()) {
            // A lost link: a frame cut short is not continued on the next, nothing is owed, and
            // what the window had received is gone.
            m_requests.LinkLost();
            m_cutter.Reset();
            m_receiveFill = 0;
            m_lastRead = FedStream::Asked::Nothing;
        }
    }

    void CheckChangedModel(const ChannelModel& model, const ChannelModel& before) {
        fuzz::CheckModel(model);
        fuzz::CheckConnectorBytes(model);
        if (CountsDiffer(model, before)) {
            Check(m_fed.HasFrame(rsp::PositionReport, CountBytes(model)),
                  "the position counts are those of a position report received");
        }
        if (model.parameterBlock != before.parameterBlock) {
            const bool fromFile = m_openedFile.size() >= ParameterBlockSize &&
                                  std::equal(model.parameterBlock.begin(),
                                             model.parameterBlock.end(), m_openedFile.begin());
            // Never the table memory: a block sent after "Save data from table mem." is not
            // the parameter memory, even when it came while the connect's read was owed.
            Check(
                fromFile || m_fed.HasBlock(FedStream::Asked::ParameterMemory, model.parameterBlock),
                "the parameter block is the parameter memory received or the file opened");
        }
        const auto fields = fuzz::RegisterFields(model);
        const auto was = fuzz::RegisterFields(before);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const fuzz::RegisterField& f = fields[i];
            if (f.value == was[i].value) continue;
            const bool fromImage =
                f.imageOffset >= 0 && fuzz::ImageBits(f, model.parameterBlock) == f.value;
            const bool fromValue =
                f.responseAddress != 0 &&
                m_fed.HasRegisterValue(f.responseAddress, f.shift, f.responseMask, f.value);
            if (!fromImage && !fromValue) std::fprintf(stderr, "%s %u\n", f.name, f.value);
            Check(fromImage || fromValue,
                  "a register field is the unit's value for its register or the block decoded");
        }
        CheckVersions(model, before);
        m_checked = model;
    }

    void CheckVersions(const ChannelModel& model, const ChannelModel& before) {
        const auto bits24 = [](std::span<const std::uint8_t, rsp::IdentificationLength> p,
                               std::size_t at) { return p[at] | p[at + 1] << 8 | p[at + 2] << 16; };
        if (model.osVersion != before.osVersion) {
            const std::span<const std::uint8_t> os =
                std::span<const std::uint8_t>(model.parameterBlock).subspan(8, 4);
            const auto image = static_cast<int>(os[0] | os[1] << 8 | os[2] << 16 |
                                                static_cast<std::uint32_t>(os[3]) << 24);
            Check(image == model.osVersion || m_fed.HasIdentification([&](auto p) {
                return bits24(p, 0) == model.osVersion;
            }),
                  "the OS version is an identification's or the image's");
        }
        if (model.ipVersion != before.ipVersion) {
            Check(m_fed.HasIdentification([&](auto p) { return bits24(p, 4) == model.ipVersion; }),
                  "the IP version is an identification's");
        }
    }

    void CheckFilesAndTransfer() {
        // Every table memory file written, whatever name the save dialog took.
        for (; m_writesSeen < m_files.writes().size(); ++m_writesSeen) {
            const std::string& name = m_files.writes()[m_writesSeen];
            if (!name.ends_with(kTableMemoryExtension) || !m_files.has(name)) continue;
            const std::vector<std::uint8_t>& saved = m_files.bytes(name);
            Check(saved.size() == TableMemorySize &&
                      m_fed.HasBlock(FedStream::Asked::TableMemory, saved),
                  "a saved table memory file is a table memory received");
        }

        const TransferState& transfer = m_window->Transfer();
        Check(transfer.transferRunning == (transfer.transferKind != TransferKind::None),
              "a transfer runs exactly while it has a kind");
        Check(transfer.busy == transfer.transferRunning, "busy exactly while a transfer runs");
        Check(!transfer.reloadAfterDownload || transfer.busy,
              "the reload waits only while a download runs");
        Check(transfer.labelVisible == 0 || transfer.labelVisible == 1,
              "the status label is shown or not");
        Check(!m_window->Conversion().Latched() || transfer.busy,
              "the conversion window's request is latched only while its download runs");
        Check(!m_window->Connected() || m_port.isOpen(), "connected only on an open port");
    }

    // Busy and an owed memory read end by their timeouts, the watchdog or the link's loss once
    // the unit is silent: counted from when they began or the unit was last heard (a byte fed,
    // or one cut from what it sent), whichever came later.
    void CheckTimeouts() {
        const auto lasts = [&](bool holds, std::optional<std::int64_t>& since) {
            if (!holds) {
                since.reset();
                return true;
            }
            if (!since) since = m_nowMs;
            return m_nowMs - std::max(*since, m_heardMs) <= kPatienceMs;
        };
        Check(lasts(m_window->Transfer().busy, m_busySince),
              "busy ends within its timeout once the unit is silent");
        Check(lasts(m_window->UnitSession().MemoryReadOwed(), m_owedSince),
              "an owed memory read ends within its timeout once the unit is silent");
    }

    AppOptions m_options;
    FakePort m_port;
    FakeDialogs m_dialogs;
    FakeFiles m_files;
    FakeWindowSystem m_windows;
    FakeDeviceList m_devices;
    FakeControls m_main;
    FakeTimers m_timers;
    std::unique_ptr<CVORNDlg> m_window;

    FedStream m_fed;
    ChannelModel m_checked;                  // the model as the last step left it, checked
    std::vector<std::uint8_t> m_openedFile;  // the file an OPEN's dialog names, as it found it
    std::deque<std::string> m_fileNames;     // the names the next file dialogs take
    std::size_t m_dialogsSeen = 0;
    std::size_t m_writesSeen = 0;
    int m_boxTicks = 0;
    bool m_insideBox = false;

    // What the unit was asked and received.
    fuzz::UnitRequests m_requests;
    fuzz::CommandCutter m_cutter;
    std::size_t m_opens = 0;
    FedStream::Asked m_lastRead = FedStream::Asked::Nothing;  // the memory read queued last
    std::uint64_t m_logSeen = 0;
    bool m_transferRan = false;  // at the end of the last step
    int m_pollsInTransfer = 0;

    // What the receive ring may hold at most: what was fed less what was cut, none after a
    // drop the target can see.
    std::size_t m_receiveFill = 0;

    // The window's time, in ms, when the unit was last heard and when busy and the owed memory
    // read began.
    std::int64_t m_nowMs = 0;
    std::int64_t m_heardMs = 0;
    std::optional<std::int64_t> m_busySince;
    std::optional<std::int64_t> m_owedSince;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedWindow session;
    session.Run(std::span<const std::uint8_t>(data, size));
    return 0;
}
