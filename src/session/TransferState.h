#pragma once

#include "session/TransferDecisions.h"

namespace vorn {

// A unit session's transfer state, written by its Transfer alone and read by the timer cycle and
// the commands. Every command that changes the unit tests busy before it starts.
struct TransferState {
    bool busy = false;
    bool transferRunning = false;  // suspends the idle poll and the watchdog's firing
    TransferKind transferKind = TransferKind::None;  // what the final progress report leads to
    int bytesSent = 0;     // bytes handed to the port since the last reset; drives the bar
    int labelVisible = 0;  // 0 or 1, so the status label blinks
    bool reloadAfterDownload = false;
    bool tableMemorySaveMode = false;  // a table memory read is out: the watchdog pauses
};

}  // namespace vorn
