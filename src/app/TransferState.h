#pragma once

namespace vorn {

// What the final progress report (0xFFFF) of a transfer leads to.
namespace transfer_kind {
inline constexpr int None = -1;
inline constexpr int FirstTableHalf = 0;  // send the second half next
inline constexpr int LastBlock = 1;       // finish the transfer
}  // namespace transfer_kind

// The main window's transfer state, shared by the timer cycle, the transfers and the parameter
// download. Every command that changes the unit tests busy before it starts.
struct TransferState {
    bool busy = false;
    bool transferRunning = false;  // suspends the idle poll and the watchdog's firing
    int transferKind = transfer_kind::None;
    int bytesSent = 0;     // bytes handed to the port since the last reset; drives the bar
    int labelVisible = 0;  // 0 or 1, so the status label blinks
    bool reloadAfterDownload = false;
    bool tableMemorySaveMode = false;  // the next memory block is table memory, not parameters
};

}  // namespace vorn
