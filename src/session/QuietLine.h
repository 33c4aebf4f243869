#pragma once

#include <chrono>
#include <cstdint>

namespace vorn {

// A connect starts on a quiet line: its frames are queued only once nothing has come in for
// QuietFor, so nothing the unit was still sending for an earlier connection is cut into the new
// one. At 19200 baud a byte takes 0.52 ms and the unit sends a frame's bytes back to back, so
// 100 ms without a byte (about 190 byte times) means no frame is under way; the longest frame,
// a memory block, takes 1.07 s, and a line that has not fallen quiet for GiveUpAfter (twice
// that) is not the tail of one: the connect goes ahead rather than wait for good. The caller's
// clock, so a test moves it by hand.
class QuietLine {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds QuietFor{100};
    static constexpr std::chrono::milliseconds GiveUpAfter{2200};

    // The port was opened at `now` with the receive stream at `receivedSoFar`.
    void Opened(Clock::time_point now, std::uint64_t receivedSoFar);
    // True once, when the line has been quiet long enough for the connect to go out.
    bool Ready(Clock::time_point now, std::uint64_t receivedSoFar);
    bool Waiting() const { return m_waiting; }
    void Cancel() { m_waiting = false; }

  private:
    bool m_waiting = false;
    Clock::time_point m_opened{};
    Clock::time_point m_lastByte{};
    std::uint64_t m_received = 0;
};

}  // namespace vorn
