// The unit's byte stream: the main window on the fakes receives whatever the input says, between
// ticks of its timers and the operator's commands that start transfers, so the bytes go through
// the receive ring, the frame cut and the dispatch into the model, the progress and memory-block
// handlers, the parameter download and its reload. After every tick (which cuts at most one
// frame) and every other step the window's state must hold together:
// - every model field within its register bits, the selected connector CN1..CN4;
// - the position counts only as a position report in the stream gave them;
// - the parameter block only as it was, as a memory block in the stream or the opened file gave it;
// - a saved table memory file only as a memory block in the stream gave it;
// - the transfer state consistent: busy exactly while a transfer runs, which has a kind; the
//   reload only during a download; the status label shown or not; the conversion window's
//   request latched only while its download runs; connected only on an open port.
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
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "FuzzCheck.h"
#include "ModelChecks.h"
#include "app/AppOptions.h"
#include "app/CVORNDlg.h"
#include "app/CompareIds.h"
#include "app/ConversionIds.h"
#include "app/MainWindowIds.h"
#include "platform/fake/FakeControls.h"
#include "platform/fake/FakeDeviceList.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakePort.h"
#include "platform/fake/FakeTimers.h"
#include "platform/fake/FakeWindowSystem.h"
#include "protocol/PollCycle.h"
#include "wire/Codes.h"

namespace {

using namespace vorn;
using fuzz::Check;

// As strings once, since the fake files are looked up by string after every step.
const std::string kConfigurationFile = "fuzz.dat";
const std::string kTableMemoryFile = "fuzz.mem";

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

// The stream fed so far, searched for the frame a value could have come from.
class FedStream {
  public:
    // Room for `bytes` in all, so adding never moves what was fed.
    void Reserve(std::size_t bytes) { m_bytes.reserve(bytes); }
    void Add(std::span<const std::uint8_t> bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    // Whether `payload` follows a byte `code` somewhere in what was fed.
    bool HasFrame(std::uint8_t code, std::span<const std::uint8_t> payload) const {
        if (m_bytes.size() < payload.size() + 1) return false;
        for (std::size_t at = 0; at + payload.size() < m_bytes.size(); ++at) {
            if (m_bytes[at] == code &&
                std::equal(payload.begin(), payload.end(), m_bytes.begin() + at + 1)) {
                return true;
            }
        }
        return false;
    }

  private:
    std::vector<std::uint8_t> m_bytes;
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
        // Bytes reach the window only on an open port, as from a real one.
        if (m_port.isOpen()) m_fed.Add(bytes);
        m_port.feed(bytes);
        return at + bytes.size();
    }

    // Each tick cuts at most one frame: the window is checked after every one.
    void Ticks(std::uint8_t op) {
        static constexpr int kTimers[] = {PollCycle::PollTimer, PollCycle::MonitorTimer,
                                          PollCycle::TransferTimer, -1};
        const int timer = kTimers[op & 3];
        const int count = 1 << ((op >> 2) & 3);
        for (int i = 0; i < count; ++i) {
            const bool ticked = timer < 0 ? MonitorTimers().tick(0) : m_timers.tick(timer);
            if (!ticked) return;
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
            (void)m_timers.tick(timer);
        }
        m_insideBox = false;
    }

    void Give(Command command) {
        switch (command) {
            case Command::Connect:
            case Command::Connect2:
                return Press(main_ids::BtnConnect);
            case Command::DownloadTable:
                return Press(main_ids::BtnDownloadTable);
            case Command::ClearTable:
                return Press(main_ids::BtnClearTable);
            case Command::SaveTableMemory:
                // The save dialog, when the block comes, names the table memory file.
                m_dialogs.chooseFile(kTableMemoryFile);
                return Press(main_ids::BtnSaveTableMem);
            case Command::WriteToMem:
                return Press(main_ids::BtnWriteToMem);
            case Command::SaveConfiguration:
                m_dialogs.chooseFile(kConfigurationFile);
                return Press(main_ids::BtnSave);
            case Command::OpenConfiguration:
                m_dialogs.chooseFile(kConfigurationFile);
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
                return Press(main_ids::BtnCountClear);
            case Command::RawRead:
                return Press(main_ids::BtnRead);
            case Command::ConversionDownload:
                if (FakeWindowSystem::Window* conversion =
                        m_windows.modeless(WindowTemplate::Conversion)) {
                    conversion->logic->OnCommand(conversion_ids::BtnDownload);
                }
                return;
        }
    }

    void Press(int id) {
        std::vector<std::uint8_t> fileBefore;
        if (id == main_ids::BtnOpen) fileBefore = FileBytes(kConfigurationFile);
        m_window->OnCommand(id);
        m_openedFile = std::move(fileBefore);
    }

    std::vector<std::uint8_t> FileBytes(const std::string& name) const {
        return m_files.has(name) ? m_files.bytes(name) : std::vector<std::uint8_t>{};
    }

    FakeTimers& MonitorTimers() { return m_windows.modeless(WindowTemplate::Monitor)->timers; }

    // The model is held against the one the last step left, which passed these checks (the
    // first, the window's start, in the constructor): a model of the same bytes passes them
    // again, so only a changed one is checked and kept. Bytes, not fields, as the comparison:
    // one call instead of a traced comparison per field, and bytes that differ only in padding
    // or a float's sign of zero merely check the model once more.
    void CheckStep() {
        // What leaves the port is not looked at here; its record would only grow.
        m_port.clearWritten();
        const ChannelModel& model = m_window->Model();
        static_assert(std::is_trivially_copyable_v<ChannelModel>);
        if (std::memcmp(&model, &m_checked, sizeof model) != 0) CheckChangedModel(model, m_checked);
        CheckFilesAndTransfer();
    }

    void CheckChangedModel(const ChannelModel& model, const ChannelModel& before) {
        fuzz::CheckModel(model);
        if (CountsDiffer(model, before)) {
            Check(m_fed.HasFrame(rsp::PositionReport, CountBytes(model)),
                  "the position counts are those of a position report received");
        }
        if (model.parameterBlock != before.parameterBlock) {
            const bool fromFile = m_openedFile.size() >= ParameterBlockSize &&
                                  std::equal(model.parameterBlock.begin(),
                                             model.parameterBlock.end(), m_openedFile.begin());
            Check(fromFile || m_fed.HasFrame(rsp::MemoryBlock, model.parameterBlock),
                  "the parameter block is a memory block received or the file opened");
        }
        m_checked = model;
    }

    void CheckFilesAndTransfer() {
        if (m_files.has(kTableMemoryFile)) {
            const std::vector<std::uint8_t>& saved = m_files.bytes(kTableMemoryFile);
            Check(saved.size() == TableMemorySize && m_fed.HasFrame(rsp::MemoryBlock, saved),
                  "a saved table memory file is a memory block received");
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
    std::vector<std::uint8_t> m_openedFile;  // the configuration file as an OPEN found it
    int m_boxTicks = 0;
    bool m_insideBox = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedWindow session;
    session.Run(std::span<const std::uint8_t>(data, size));
    return 0;
}
