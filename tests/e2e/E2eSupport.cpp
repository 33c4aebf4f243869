#include "E2eSupport.h"

#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <fstream>
#include <vector>

#include "SimProcess.h"

namespace vorn::test {

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    if (done()) return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    // Coarse, so the checks do not crowd the port's pacing timer.
    check.start(10);
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

void RunFor(std::chrono::milliseconds period) {
    RunUntil([] { return false; }, period);
}

bool RunUntilLog(const SimProcess& sim, const std::function<bool(const SimLog&)>& done,
                 std::chrono::milliseconds timeout) {
    return RunUntil([&] { return done(sim.ReadLog()); }, timeout);
}

int FindConnectFrames(const SimLog& log, std::size_t from) {
    using Bytes = std::vector<std::uint8_t>;
    const std::vector<Bytes> connect{{0x70}, {0x6D, 0x04, 0x88}, {0x72}};
    const auto& rx = log.received;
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
    char hex[4];
    for (std::size_t i = from; i < log.received.size(); ++i) {
        const SimRxFrame& f = log.received[i];
        text += "  " + std::to_string(i) + " @" + std::to_string(f.ms) + "ms:";
        for (std::uint8_t b : f.bytes) {
            std::snprintf(hex, sizeof hex, " %02x", b);
            text += hex;
        }
        text += "  mingap_us=" + std::to_string(f.minGapUs) + "\n";
    }
    return text;
}

std::string PacingFaults(const SimLog& log) {
    std::string faults;
    for (std::size_t i = 0; i < log.received.size(); ++i) {
        const SimRxFrame& f = log.received[i];
        if (f.minGapUs >= 0 && f.minGapUs < kBurstGapUs) {
            faults += "frame " + std::to_string(i) + " has a gap of " + std::to_string(f.minGapUs) +
                      " us\n";
        }
    }
    // A violation is logged when its byte arrives, before the line of the frame it belongs to.
    std::vector<int> shortGaps(log.received.size() + 1, 0);
    for (const SimViolation& v : log.violations) {
        std::size_t frame = 0;
        while (frame < log.received.size() && log.received[frame].ms < v.ms) ++frame;
        if (++shortGaps[frame] == 2) {
            faults += "more than one gap under 10 ms in frame " + std::to_string(frame) + "\n";
        }
    }
    return faults;
}

std::string LogTail(const SimProcess& sim, int lines) {
    std::ifstream in(sim.LogPath());
    std::deque<std::string> tail;
    for (std::string line; std::getline(in, line);) {
        tail.push_back(line);
        if (static_cast<int>(tail.size()) > lines) tail.pop_front();
    }
    std::string text = "vorn-sim log (last lines):\n";
    for (const std::string& line : tail) text += "  " + line + "\n";
    return text;
}

}  // namespace vorn::test
