#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::test {

// One command frame as vorn-sim received it; minGapUs is -1 when no byte of it had a gap
// (only the very first byte after start has none). firstUs and lastUs: when the reads that
// delivered its first and its last byte came, in microseconds since the simulator started.
struct SimRxFrame {
    std::int64_t ms = 0;
    std::vector<std::uint8_t> bytes;
    std::int64_t minGapUs = -1;
    std::int64_t firstUs = 0;
    std::int64_t lastUs = 0;
};

// One response frame vorn-sim put on the line: its code and the payload bytes sent.
struct SimTxFrame {
    std::int64_t ms = 0;
    std::uint8_t code = 0;
    int length = 0;
};

// A byte that arrived less than 10 ms after the one before it.
struct SimViolation {
    std::int64_t ms = 0;
    std::int64_t gapUs = 0;
    std::uint8_t byte = 0;
};

// A byte that arrived less than 10 ms after the one before it, right after a gap (beforeUs) that
// made up for it: the simulator read it late, the tool did not send it too soon.
struct SimLateRead {
    std::int64_t ms = 0;
    std::int64_t gapUs = 0;
    std::int64_t beforeUs = 0;
    std::uint8_t byte = 0;
};

struct SimCableEvent {
    std::int64_t ms = 0;
    bool plugged = false;
};

// The TOTAL line written at exit; minGapUs is -1 when no gap was ever measured.
struct SimTotals {
    std::uint64_t rxBytes = 0;
    std::uint64_t violations = 0;
    std::int64_t minGapUs = -1;
    std::uint64_t txFrames = 0;
    std::uint64_t lateReads = 0;
};

// The events of a vorn-sim log (--log FILE), parsed with the words the simulator writes them
// with (sim/SimLogFormat.h). Lines it does not know, and a last line without its line end (still
// being written), are skipped.
class SimLog {
  public:
    static SimLog Parse(std::string_view text);
    static SimLog ReadFile(const std::string& path);

    // Frames received whose command byte is `command`.
    std::vector<SimRxFrame> ReceivedWith(std::uint8_t command) const;
    // Responses sent with the code `code`.
    std::size_t SentCount(std::uint8_t code) const;

    std::vector<SimRxFrame> received;
    std::vector<SimTxFrame> sent;
    std::vector<SimViolation> violations;
    std::vector<SimLateRead> lateReads;
    std::vector<SimCableEvent> cable;
    std::vector<std::string> notes;  // CLIENT, FAULT and UNKNOWN lines, without the time
    std::optional<SimTotals> totals;
};

}  // namespace vorn::test
