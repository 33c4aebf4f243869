/*
 * Records what a transfer is doing in m_state and times how long the unit stays silent. A start
 * sets the state and arms one of two waits; slices and progress reports then move the byte count
 * on or restart the progress wait, until End or an overdue tick stops it. Time is m_now, which
 * moves only in Tick, so no wait can run out without ticks.
 */
#include "session/Transfer.h"

#include "protocol/PollCycle.h"

namespace vorn {

void Transfer::Reset() {
    // m_now keeps its value: with both waits stopped, no start time is left to compare it with.
    m_state = TransferState{};
    m_progressWait.Stop();
    m_tableMemoryWait.Stop();
}

void Transfer::BeginBlockWrite(TransferKind kind, bool reload) {
    m_state.busy = true;
    m_state.transferRunning = true;
    m_state.transferKind = kind;
    m_state.bytesSent = 0;
    m_state.reloadAfterDownload = reload;
    m_progressWait.AwaitProgress();
}

void Transfer::BeginSecondHalf() {
    // The kind has to change before the next final report, or that report would ask for the second
    // half again instead of finishing.
    m_state.transferKind = TransferKind::LastBlock;
    m_state.bytesSent = 0;
    m_progressWait.AwaitProgress();
}

void Transfer::BeginStore() {
    m_state.busy = true;
    m_state.transferRunning = true;
    m_state.transferKind = TransferKind::LastBlock;
    m_progressWait.AwaitProgress();
}

void Transfer::End() {
    m_state.transferRunning = false;
    m_state.transferKind = TransferKind::None;
    m_progressWait.Stop();
}

bool Transfer::TakeReload() {
    const bool reload = m_state.reloadAfterDownload;
    m_state.reloadAfterDownload = false;
    return reload;
}

void Transfer::BeginTableMemoryRead() {
    m_state.tableMemorySaveMode = true;
    m_tableMemoryWait.AwaitTableMemory();
}

void Transfer::EndTableMemoryRead() {
    m_tableMemoryWait.Stop();
    m_state.tableMemorySaveMode = false;
}

bool Transfer::SliceSent(int sent) {
    m_state.bytesSent += sent;
    return sent > 0 && m_state.transferRunning;
}

ProgressStep Transfer::ProgressReport(std::uint16_t count) {
    const ProgressStep step = DecideProgressReport(m_state.transferKind, count);
    // A final report does not touch the wait; End stops it and BeginSecondHalf arms it afresh.
    if (step == ProgressStep::ShowCount) m_progressWait.ProgressReported(m_now);
    return step;
}

bool Transfer::Blink() {
    m_state.labelVisible = m_state.labelVisible == 0 ? 1 : 0;
    return m_state.labelVisible == 1;
}

Transfer::Clock::duration Transfer::TickLength(int timerId, bool transferTimerRunning) {
    if (timerId == PollCycle::TransferTimer) return TransferTick;
    if (timerId == PollCycle::PollTimer && !transferTimerRunning) return PollTick;
    return Clock::duration::zero();
}

Transfer::Overdue Transfer::Tick(int timerId, bool transferTimerRunning, bool lineIdle) {
    // A memory block decoded or saved in the middle of a transfer stops the transfer timer, as
    // the end of every read does; the poll timer's ticks count then, or the window would stay
    // busy for good.
    const Clock::duration length = TickLength(timerId, transferTimerRunning);
    if (length == Clock::duration::zero()) return Overdue::Nothing;
    m_now += length;
    // Returning from here leaves a table memory read that is overdue on the same tick to the next
    // counted one; its wait still holds its start time.
    if (m_progressWait.Overdue(m_now, lineIdle) == TransferTimeout::Awaited::ProgressReports) {
        // A parameter download that never landed has nothing to reload.
        m_state.reloadAfterDownload = false;
        return Overdue::Transfer;
    }
    if (m_tableMemoryWait.Overdue(m_now, lineIdle) == TransferTimeout::Awaited::TableMemoryBlock) {
        return Overdue::TableMemoryRead;
    }
    return Overdue::Nothing;
}

}  // namespace vorn
