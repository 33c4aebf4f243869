#pragma once

#include <cstdint>

namespace vorn {

// What the final progress report (0xFFFF) of a transfer leads to; the values are those of the
// main window's transfer kind.
enum class TransferKind { None = -1, FirstTableHalf = 0, LastBlock = 1 };

// What the progress-report handler does with a report.
enum class ProgressStep {
    ShowCount,       // a count: the bar shows it and the status label blinks
    SendSecondHalf,  // the first table half is stored: the second goes out, the kind becomes last
    FinishTransfer,  // the last block is stored: the transfer finishes
    Nothing,         // a final report with nothing in flight
};
ProgressStep DecideProgressReport(TransferKind kind, std::uint16_t count);

}  // namespace vorn
