/*
 * Polls the simulator's log, searches it and prints it; the frame functions work on a snapshot the
 * caller took, and the frame numbers they return or print count from its first received frame, not
 * from `from`.
 */
#include "E2eSupport.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <vector>

#include "EventLoop.h"
#include "SimProcess.h"
#include "TestFrames.h"

namespace vorn::test {

bool RunUntilLog(const SimProcess& sim, const std::function<bool(const SimLog&)>& done,
                 std::chrono::milliseconds timeout) {
    // Each check gets a fresh snapshot that lives only for that call, so done must not keep
    // references into it.
    return EventLoop::RunUntil([&] { return done(sim.ReadLog()); }, timeout);
}

int FindConnectFrames(const SimLog& log, std::size_t from) {
    const std::vector<Bytes> connect = ConnectFrames();
    const auto& rx = log.received;
    // Adding the length to i, instead of subtracting it from the unsigned size, avoids a wrap when
    // fewer frames arrived than the sequence has.
    for (std::size_t i = from; i + connect.size() <= rx.size(); ++i) {
        bool match = true;
        for (std::size_t k = 0; k < connect.size() && match; ++k) {
            match = rx[i + k].bytes == connect[k];
        }
        if (match) return static_cast<int>(i);
    }
    return -1;
}

std::string DescribeFrames(const SimLog& log, std::size_t from) {
    std::string text = "frames received:\n";
    // Holds a space, two digits and the terminator.
    char hex[4];
    for (std::size_t i = from; i < log.received.size(); ++i) {
        const SimRxFrame& f = log.received[i];
        text += "  " + std::to_string(i) + " @" + std::to_string(f.ms) + "ms:";
        for (std::uint8_t b : f.bytes) {
            std::snprintf(hex, sizeof hex, " %02x", b);
            text += hex;
        }
        text += "  mingap_us=" + std::to_string(f.minGapUs) + " read " + std::to_string(f.firstUs) +
                ".." + std::to_string(f.lastUs) + " us\n";
    }
    return text;
}

std::string LogTail(const SimProcess& sim, int lines) {
    std::ifstream in(sim.LogPath());
    std::deque<std::string> tail;
    for (std::string line; std::getline(in, line);) {
        tail.push_back(line);
        // Dropping the oldest after each push keeps at most `lines` entries, however long the log.
        if (static_cast<int>(tail.size()) > lines) tail.pop_front();
    }
    std::string text = "vorn-sim log (last lines):\n";
    for (const std::string& line : tail) text += "  " + line + "\n";
    return text;
}

}  // namespace vorn::test
