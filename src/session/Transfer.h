#pragma once

#include <cstdint>

#include "session/TransferDecisions.h"
#include "session/TransferState.h"
#include "session/TransferTimeout.h"

namespace vorn {

// The one transfer of a unit session: a block write (a table half, the parameter download),
// store configuration, or a table memory read, from its start through its progress to its end or
// its timeout. It alone writes the transfer state; the faces read it and show what it says. The
// timeout's clock is the ticks the face hands it: the transfer timer's, or the poll timer's while
// the transfer timer is stopped, so a tick that comes late only makes the wait longer.
class Transfer {
  public:
    using Clock = TransferTimeout::Clock;
    static constexpr std::chrono::milliseconds TransferTick{100};
    static constexpr std::chrono::milliseconds PollTick{50};

    // The session's clock, one rule for the window and the transfer: a tick of the transfer
    // timer, which runs through every connect, read and transfer, or of the poll timer while the
    // transfer timer is stopped, counts its period; any other tick counts nothing.
    static Clock::duration TickLength(int timerId, bool transferTimerRunning);

    const TransferState& State() const { return m_state; }
    // Start-up: nothing under way.
    void Reset();

    // A block write of `kind` goes out: busy, the idle poll suspended, the bar counting its bytes
    // from 0, its progress reports awaited; `reload` for the parameter download, whose block is
    // decoded once the unit has stored it.
    void BeginBlockWrite(TransferKind kind, bool reload);
    // The first table half is stored: the second goes out as the last block.
    void BeginSecondHalf();
    // Store configuration: as a last block, but the bar counts on from every byte handed over
    // since the last reset.
    void BeginStore();
    // The transfer is over, finished or not; a reload due stays for TakeReload. Busy stays until
    // Release, once the face has said how it ended.
    void End();
    void Release() { m_state.busy = false; }
    // Whether the parameter download that just finished is to be reloaded; once.
    bool TakeReload();

    // "Save data from table mem.": its block is awaited; the watchdog pauses meanwhile.
    void BeginTableMemoryRead();
    // Its block came: no timeout while the save dialog is open.
    void TableMemoryArrived() { m_tableMemoryWait.Stop(); }
    void EndTableMemoryRead();

    // A slice of n bytes was handed to the port; true when the bar and the label follow it.
    bool SliceSent(int sent);
    // A progress report of the transfer: what it leads to. A count starts the wait again.
    ProgressStep ProgressReport(std::uint16_t count);
    // The status label shown again, or blinking: whether it shows now.
    void ShowLabel() { m_state.labelVisible = 1; }
    bool Blink();

    // The end of every tick of `timerId`: what waited too long for the unit once the line fell
    // idle (`lineIdle`), if anything; that wait has ended and the caller ends what it belongs to.
    enum class Overdue { Nothing, Transfer, TableMemoryRead };
    Overdue Tick(int timerId, bool transferTimerRunning, bool lineIdle);

  private:
    TransferState m_state;
    // Progress reports of a block write or store, and the block of a table memory read: each has
    // its own wait, as a read may be asked for while a download runs.
    TransferTimeout m_progressWait;
    TransferTimeout m_tableMemoryWait;
    Clock::time_point m_now{};
};

}  // namespace vorn
