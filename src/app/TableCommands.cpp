#include "app/TableCommands.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/MainWindowIds.h"
#include "comp/CompTexts.h"
#include "comp/FileText.h"
#include "comp/OpenTable.h"
#include "comp/OutputName.h"
#include "comp/TableMemoryFile.h"
#include "comp/TableReport.h"
#include "config/ChannelModelOps.h"

namespace vorn {
namespace {

using namespace main_ids;

constexpr std::string_view kProceed = comp_text::Proceed;
constexpr std::string_view kOpenMemoryFile = "Memory file을 열겠습니까?";
constexpr std::string_view kOpenByteList = "*.mtb 파일을 열겠습니까?";
constexpr std::string_view kMemoryFileFilter = "Configration (*.mem) | *.mem|";
constexpr std::string_view kByteListFilter = "Configration (*.mtb) | *.mtb|";
constexpr std::string_view kPointFileFilter =
    "Configration (*.comp) | *.comp| CSV (쉼표로 분리) | *.csv|";

constexpr std::string_view kDownloadComplete = comp_text::DownloadComplete;
constexpr std::string_view kTableMemorySaved = comp_text::TableMemorySaved;
constexpr std::string_view kDownloadingTable = "Downloading table...";
constexpr std::string_view kClearingTable = "Clear table...";
constexpr std::string_view kSavingConfig = "Saving device config...";

// What the tool adds to its own messages: a file it could not write, and a frame the transmit
// queue had no room for.
constexpr std::string_view kReportNotSaved = comp_text::TableReportNotSaved;
constexpr std::string_view kTableMemoryNotSaved = comp_text::TableMemoryNotSaved;
constexpr std::string_view kDownloadNotQueued = "Download Fail!! (transmit queue full)";
constexpr std::string_view kReadNotQueued = "Compensation Mem. Read Fail!! (transmit queue full)";

std::string Text(std::string_view text) {
    return std::string(text);
}

std::vector<std::uint8_t> BytesOf(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace

TableCommands::TableCommands(Session& session, ChannelModel& model, WorkingTable& table,
                             Transfer& transfer, TransferRhythm& rhythm, IDialogs& dialogs,
                             IFiles& files)
    : m_session(session),
      m_serial(session.Serial()),
      m_model(model),
      m_table(table),
      m_transfer(transfer),
      m_rhythm(rhythm),
      m_cycle(session.Cycle()),
      m_dialogs(dialogs),
      m_files(files) {}

void TableCommands::Attach(IControls& controls, ITimers& timers) {
    m_controls = &controls;
    m_timers = &timers;
}

const std::array<TableCommands::Button, 6> TableCommands::kButtons{{
    {BtnOpenTable, &TableCommands::OnOpenTable},
    // Without the busy test and the questions.
    {BtnCompOpenSp, &TableCommands::LoadByteList},
    {BtnDownloadTable, &TableCommands::OnDownloadTable},
    {BtnClearTable, &TableCommands::OnClearTable},
    {BtnWriteToMem, &TableCommands::OnStoreConfiguration},
    {BtnSaveTableMem, &TableCommands::OnReadTableMemory},
}};

const TableCommands::Button* TableCommands::Find(int id) {
    const auto button = std::ranges::find(kButtons, id, &Button::id);
    return button == kButtons.end() ? nullptr : &*button;
}

bool TableCommands::Handles(int id) {
    return Find(id) != nullptr;
}

void TableCommands::OnCommand(int id) {
    if (const Button* button = Find(id)) (this->*button->run)();
}

bool TableCommands::ConnectedAndIdle() const {
    return m_session.CanStartTransfer(m_transfer.State().busy);
}

// Opening a table.

std::optional<TableCommands::ChosenFile> TableCommands::ReadChosenFile(const std::string& filter,
                                                                       const std::string& title,
                                                                       Reading reading) {
    std::optional<std::string> path = m_dialogs.openFileName(filter, title);
    if (!path) return std::nullopt;
    const bool whole = reading == Reading::Whole;
    IFiles::ReadResult read = m_files.read(*path, whole ? MaxFileBytes : TableMemorySize);
    // A file that cannot be read stops without a message, as a cancelled dialog does.
    if (!read.ok) return std::nullopt;
    if (whole && read.truncated) {
        m_dialogs.messageBox(Text(comp_text::FileTooLarge), BoxButtons::Ok);
        return std::nullopt;
    }
    return ChosenFile{std::move(*path), std::move(read.bytes)};
}

void TableCommands::ShowResult(const std::string& message) {
    if (!message.empty()) m_dialogs.messageBox(message, BoxButtons::Ok);
}

void TableCommands::OnOpenTable() {
    if (m_transfer.State().busy) return;
    RecomputeResolution(m_model, m_controls->text(EditPitch));

    if (m_dialogs.messageBox(Text(kOpenMemoryFile), BoxButtons::YesNo) == BoxAnswer::Yes) {
        // The table memory is the first 2048 bytes of the file; whatever follows is not read.
        const std::optional<ChosenFile> file = ReadChosenFile(
            Text(kMemoryFileFilter), "Open table memory file", Reading::TableMemoryOnly);
        if (file) ShowResult(OpenTableMemoryFile(m_table, file->bytes).message);
        return;
    }
    if (m_dialogs.messageBox(Text(kOpenByteList), BoxButtons::YesNo) == BoxAnswer::Yes) {
        LoadByteList();
        return;
    }
    const std::optional<ChosenFile> file =
        ReadChosenFile(Text(kPointFileFilter), "Open point file", Reading::Whole);
    if (!file) return;
    const OpenResult opened = OpenPointFile(m_table, FileText(file->bytes), m_model);
    ShowResult(opened.message);
    if (opened.openViewer) m_dialogs.openWithDesktop(file->path);
}

void TableCommands::LoadByteList() {
    const std::optional<ChosenFile> file =
        ReadChosenFile(Text(kByteListFilter), "Open byte list", Reading::Whole);
    if (file) ShowResult(OpenByteListFile(m_table, FileText(file->bytes)).message);
}

// Table transfers.

std::optional<TableDownload> TableCommands::DownloadOrRefuse(const TableEntries& entries) {
    std::optional<TableDownload> download =
        TableDownload::Start(entries, m_model.selectedConnector);
    // CN3 and CN4 have no byte lane in the table memory: nothing undefined goes to the unit.
    if (!download) m_dialogs.messageBox(Text(comp_text::TableConnectorOnly), BoxButtons::Ok);
    return download;
}

void TableCommands::OnDownloadTable() {
    if (!ConnectedAndIdle()) return;
    const std::optional<TableDownload> download = DownloadOrRefuse(m_table.entries);
    if (!download) return;
    if (m_dialogs.messageBox(Text(kProceed), BoxButtons::OkCancel) != BoxAnswer::Ok) return;
    StartTableTransfer(*download, true, kDownloadingTable);
}

bool TableCommands::OnDownloadRequest() {
    // A download started now could never finish: nothing would answer, or one already runs.
    if (!ConnectedAndIdle()) return false;
    const std::optional<TableDownload> download = DownloadOrRefuse(m_table.entries);
    if (!download) return false;
    return StartTableTransfer(*download, true, kDownloadingTable);
}

void TableCommands::OnClearTable() {
    if (!ConnectedAndIdle()) return;
    // A clear downloads the all-zero table it leaves behind.
    const std::optional<TableDownload> download = DownloadOrRefuse(TableEntries{});
    if (!download) return;
    if (m_dialogs.messageBox(Text(kProceed), BoxButtons::OkCancel) != BoxAnswer::Ok) return;
    const TableEntries kept = m_table.entries;
    m_table.entries.fill(0);
    // A clear the transmit queue had no room for sent nothing: the table stays as it was.
    if (!StartTableTransfer(*download, false, kClearingTable)) m_table.entries = kept;
}

bool TableCommands::StartTableTransfer(const TableDownload& download, bool writeReport,
                                       std::string_view statusText) {
    SetCheckBoxesEnabled(false);
    m_controls->setShown(Progress, true);
    if (writeReport) WriteTableReport();
    m_transfer.BeginBlockWrite(TransferKind::FirstTableHalf, false);
    m_download = download;
    if (!SendTableHalf(TableHalf::First)) return false;
    ShowStatusLabel(statusText);
    return true;
}

void TableCommands::WriteTableReport() {
    const std::optional<std::string> chosen =
        m_dialogs.saveFileName(std::string(TableReportOutput.filter), "Save table report");
    if (!chosen) return;
    const std::string name = OutputFileName(*chosen, TableReportOutput);
    const IFiles::WriteResult written =
        m_files.write(name, BytesOf(vorn::WriteTableReport(m_table.entries)));
    // The download goes on without a report, as after a cancelled dialog.
    if (!written.ok) {
        m_dialogs.messageBox(Text(kReportNotSaved) + "\n" + written.error, BoxButtons::Ok);
    }
}

bool TableCommands::SendTableHalf(TableHalf half) {
    if (half == TableHalf::Second) m_transfer.BeginSecondHalf();
    const BlockWritePayload payload = m_download->Half(half);
    if (!m_serial.QueueCommand(cmd::BlockWrite, payload)) {
        EndTransfer(kDownloadNotQueued);
        return false;
    }
    // The monitor timer keeps running through a download.
    if (half == TableHalf::First) {
        m_rhythm.Enter(TransferRhythm::Monitor::KeepsRunning, BlockWriteDataSize,
                       TransferRhythm::Bar::WhereItIs);
    } else {
        m_controls->setRange(Progress, 0, BlockWriteDataSize);
    }
    return true;
}

void TableCommands::OnStoreConfiguration() {
    if (!ConnectedAndIdle()) return;
    if (m_dialogs.messageBox(Text(kProceed), BoxButtons::OkCancel) != BoxAnswer::Ok) return;
    SetCheckBoxesEnabled(false);
    m_transfer.BeginStore();
    if (!m_serial.QueueCommand(cmd::StoreConfiguration, nullptr, 0)) {
        EndTransfer(kDownloadNotQueued);
        return;
    }
    // Bytes sent is not reset: the bar starts from everything handed over since the last reset.
    m_rhythm.Enter(TransferRhythm::Monitor::Stops, BlockWriteDataSize,
                   TransferRhythm::Bar::FromZero);
    ShowStatusLabel(kSavingConfig);
}

void TableCommands::OnReadTableMemory() {
    // Neither the connection nor busy is looked at, and no question is asked; but while a memory
    // block is owed (the connect's, or this read's pressed twice) another read does nothing.
    if (m_session.MemoryReadOwed()) return;
    if (!m_session.QueueMemoryRead(RequestKind::TableMemoryRead)) {
        m_dialogs.messageBox(Text(kReadNotQueued), BoxButtons::Ok);
        return;
    }
    m_rhythm.Enter(TransferRhythm::Monitor::Stops, TableMemorySize, TransferRhythm::Bar::FromZero);
    m_transfer.BeginTableMemoryRead();
}

void TableCommands::ForgetTableMemoryRead() {
    if (m_transfer.State().tableMemorySaveMode) m_transfer.EndTableMemoryRead();
}

void TableCommands::SaveTableMemory(std::span<const std::uint8_t, TableMemorySize> block) {
    m_transfer.TableMemoryArrived();
    // Copied before the dialog: ticks go on while it is open and may cut the next frame into
    // the response buffer.
    TableMemory memory{};
    std::copy(block.begin(), block.end(), memory.begin());
    m_controls->setProgress(Progress, TableMemorySize - 1);

    const std::optional<std::string> chosen =
        m_dialogs.saveFileName(std::string(TableMemoryOutput.filter), "Save table memory");
    // Cancelled: the save mode stays, so the next block from the unit is offered again.
    if (!chosen) return;
    const std::string name = OutputFileName(*chosen, TableMemoryOutput);
    const IFiles::WriteResult written = m_files.write(name, WriteTableMemoryFile(memory));
    if (!written.ok) {
        // As after a cancel: pressing "Save data from table mem." again asks the unit once more.
        m_dialogs.messageBox(Text(kTableMemoryNotSaved) + "\n" + written.error, BoxButtons::Ok);
        return;
    }
    EndTableMemoryRead(kTableMemorySaved);
}

// What the timer cycle hands back.

void TableCommands::OnSliceSent(int sent) {
    if (m_transfer.SliceSent(sent)) {
        m_controls->setProgress(Progress, m_transfer.State().bytesSent);
        BlinkStatusLabel();
    }
}

ProgressStep TableCommands::OnProgressReport(std::uint16_t count) {
    const ProgressStep step = m_transfer.ProgressReport(count);
    switch (step) {
        case ProgressStep::ShowCount:
            m_controls->setProgress(Progress, count);
            BlinkStatusLabel();
            break;
        case ProgressStep::SendSecondHalf:
            SendTableHalf(TableHalf::Second);
            break;
        case ProgressStep::FinishTransfer:
        case ProgressStep::Nothing:
            break;
    }
    return step;
}

void TableCommands::FinishTransfer() {
    EndTransfer(kDownloadComplete);
}

void TableCommands::EndTransfer(std::string_view result) {
    m_transfer.End();
    m_download.reset();
    m_rhythm.StopTransferTimer();
    m_controls->setShown(StatusLabel, false);
    m_dialogs.messageBox(Text(result), BoxButtons::Ok);
    m_rhythm.ResumePolling();
    m_transfer.Release();
    SetCheckBoxesEnabled(true);
    if (m_releaseLatch) m_releaseLatch();
}

void TableCommands::EndTableMemoryRead(std::string_view result) {
    m_transfer.TableMemoryArrived();
    m_rhythm.StopTransferTimer();
    m_dialogs.messageBox(Text(result), BoxButtons::Ok);
    m_rhythm.ResumePolling();
    m_transfer.EndTableMemoryRead();
}

bool TableCommands::LineIdle() const {
    // Nothing goes out while no unit is taken to be there; waiting for that would never end.
    if (!m_cycle.CutsFrames(m_serial.IsOpen())) return true;
    return m_serial.TransmitRing().Count() == 0 && !m_serial.SliceGoingOut();
}

void TableCommands::OnTickEnd(int timerId) {
    switch (m_transfer.Tick(timerId, m_timers->isRunning(PollCycle::TransferTimer), LineIdle())) {
        case Transfer::Overdue::Transfer:
            m_session.GiveUpTransfer();
            EndTransfer(comp_text::TransferTimedOut);
            break;
        case Transfer::Overdue::TableMemoryRead:
            // Given up: a block that came after this would be the one the read was owed. Only
            // this read is forgotten; the connect's parameter read, say, stays owed.
            m_session.GiveUp(RequestKind::TableMemoryRead);
            EndTableMemoryRead(comp_text::TableMemoryReadTimedOut);
            break;
        case Transfer::Overdue::Nothing:
            break;
    }
}

// The status label and the check boxes.

void TableCommands::ShowStatusLabel(std::string_view text) {
    m_transfer.ShowLabel();
    m_controls->setText(StatusLabel, Text(text));
    m_controls->setShown(StatusLabel, true);
}

void TableCommands::BlinkStatusLabel() {
    m_controls->setShown(StatusLabel, m_transfer.Blink());
}

void TableCommands::SetCheckBoxesEnabled(bool enabled) {
    m_controls->setEnabled(CheckWindowRange, enabled);
    // Compensation is usable only on units with the table functions, as the panels show it.
    m_controls->setEnabled(CheckCompensation, enabled && m_model.tablesAvailable());
}

}  // namespace vorn
