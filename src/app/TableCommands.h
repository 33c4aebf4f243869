#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/TransferRhythm.h"
#include "comp/OpenTable.h"
#include "comp/TableDownload.h"
#include "comp/WorkingTable.h"
#include "config/ChannelModel.h"
#include "link/CdsSerial.h"
#include "protocol/PollCycle.h"
#include "seams/IControls.h"
#include "seams/IDialogs.h"
#include "seams/IFiles.h"
#include "seams/ITimers.h"
#include "session/Session.h"
#include "session/Transfer.h"
#include "session/TransferDecisions.h"
#include "wire/Codes.h"

namespace vorn {

// The compensation table commands of the main window: "Open Compensation Table" (and the hidden
// "Comp Open SP"), "Download Table" and the conversion window's download request, "Clear
// Compensation Table", "Save data from table mem." with its save mode, and "Write to MEM"; then
// what the timer cycle hands back: progress reports, table memory blocks, the end of a transfer,
// and the transfer timeout, which ends a transfer whose unit stopped answering. The timeout's
// clock is the transfer timer's ticks, so a tick that comes late only makes the wait longer.
class TableCommands {
  public:
    // Files are read whole up to this size; a bigger one is refused before it is looked at.
    static constexpr std::size_t MaxFileBytes = MaxTableFileBytes;

    TableCommands(Session& session, ChannelModel& model, WorkingTable& table, Transfer& transfer,
                  TransferRhythm& rhythm, IDialogs& dialogs, IFiles& files);

    void Attach(IControls& controls, ITimers& timers);
    // What releases the conversion window's download-request latch; called whenever a transfer
    // ends, finished or not.
    void SetLatchRelease(std::function<void()> release) { m_releaseLatch = std::move(release); }

    // Whether `id` is one of the table buttons (1020, 1022, 1025, 1056, 1060, 1061), so the main
    // window hands it here.
    static bool Handles(int id);
    // The table buttons; other ids are ignored.
    void OnCommand(int id);
    // The conversion window's download request: the download without the question. False when
    // it did not start (no unit, busy, no table for the selected connector, the block refused);
    // the conversion window then releases its latch itself.
    bool OnDownloadRequest();

    // The timer cycle: a slice of n bytes handed to the port (every tick, also outside
    // transfers), and the end of each tick, when the transfer timeout is looked at.
    void OnSliceSent(int sent);
    void OnTickEnd(int timerId);
    // A progress report; returns what it led to. On FinishTransfer the caller finishes the
    // transfer (the parameter download continues there with its reload).
    ProgressStep OnProgressReport(std::uint16_t count);
    // A new connect: a table memory read still waiting belongs to the link before, whose
    // requests are all given up; it ends without a word.
    void ForgetTableMemoryRead();
    // A memory block while the table-memory save mode is on: offered for saving.
    void SaveTableMemory(std::span<const std::uint8_t, TableMemorySize> block);
    // The end of every transfer that completed: "Download Complete!!", timers and controls back.
    void FinishTransfer();

  private:
    // Each table button and what it runs: the one list of the ids this class answers.
    struct Button {
        int id;
        void (TableCommands::*run)();
    };
    static const std::array<Button, 6> kButtons;
    static const Button* Find(int id);

    void OnOpenTable();
    void OnDownloadTable();
    void OnClearTable();
    void OnStoreConfiguration();
    void OnReadTableMemory();

    struct ChosenFile {
        std::string path;
        std::vector<std::uint8_t> bytes;
    };
    // A table memory file is read as far as the table memory goes, a text file whole.
    enum class Reading { TableMemoryOnly, Whole };
    // The file chosen in the open-file dialog, read; nothing when the dialog was cancelled or the
    // file cannot be read, and nothing after the refusal of a text file above MaxFileBytes.
    std::optional<ChosenFile> ReadChosenFile(const std::string& filter, const std::string& title,
                                             Reading reading);
    void LoadByteList();
    void ShowResult(const std::string& message);

    // A transfer may start: a unit there, no transfer and no memory read under way.
    bool ConnectedAndIdle() const;
    // The download laid out for the selected connector from these entries, or the refusal shown.
    std::optional<TableDownload> DownloadOrRefuse(const TableEntries& entries);
    // Steps shared by the download, the request and the clear, from the disabled check boxes on.
    bool StartTableTransfer(const TableDownload& download, bool writeReport,
                            std::string_view statusText);
    void WriteTableReport();
    bool SendTableHalf(TableHalf half);
    void ShowStatusLabel(std::string_view text);
    void BlinkStatusLabel();
    void SetCheckBoxesEnabled(bool enabled);

    // Back to idle after a transfer, whatever ended it, with the box that says how.
    void EndTransfer(std::string_view result);
    // Back from a table memory read: the poll cycle again, the save mode off.
    void EndTableMemoryRead(std::string_view result);
    bool LineIdle() const;

    Session& m_session;
    CdsSerial& m_serial;
    ChannelModel& m_model;
    WorkingTable& m_table;
    Transfer& m_transfer;
    TransferRhythm& m_rhythm;
    const PollCycle& m_cycle;
    IDialogs& m_dialogs;
    IFiles& m_files;
    IControls* m_controls = nullptr;
    ITimers* m_timers = nullptr;
    std::function<void()> m_releaseLatch;

    // The table download under way, laid out when it started.
    std::optional<TableDownload> m_download;
};

}  // namespace vorn
