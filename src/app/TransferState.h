#pragma once

#include "session/TransferDecisions.h"

namespace vorn {

// The main window's transfer state, shared by the timer cycle, the transfers and the parameter
// download. Every command that changes the unit tests busy before it starts.
struct TransferState {
    bool busy = false;
    bool transferRunning = false;  // suspends the idle poll and the watchdog's firing
    TransferKind transferKind = TransferKind::None;  // what the final progress report leads to
    int bytesSent = 0;     // bytes handed to the port since the last reset; drives the bar
    int labelVisible = 0;  // 0 or 1, so the status label blinks
    bool reloadAfterDownload = false;
    bool tableMemorySaveMode = false;  // the next memory block is table memory, not parameters
};

}  // namespace vorn
