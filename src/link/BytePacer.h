#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace vorn {

// The paced writer's decisions, apart from the timer and the port that carry them out: the
// bytes handed over and not yet written, the time of the last write, and the device the bytes
// belong to. The port asks it how long its timer should wait and whether a byte is due, writes
// that byte and reports it written. Time comes from the clock it is given, so the schedule can
// be checked without waiting for it.
//
// Two writes are at least MinGap apart: the unit needs 10 ms, and the 1 ms on top absorbs what
// lies between our write and the unit's receiver (a USB adapter sends in 1 ms frames, the kernel
// schedules), so a byte never reaches the unit early. It costs a tenth of the throughput: a
// 1027-byte block write takes about 11.3 s.
class BytePacer {
  public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    // Told of each byte as it is reported written, with the time since the write before it
    // (nothing for the first byte): the frame log's gaps. None by default.
    using WriteObserver =
        std::function<void(std::uint8_t byte, std::optional<Clock::duration> gap)>;

    static constexpr std::chrono::microseconds MinGap{11000};

    explicit BytePacer(Now now);

    // Before an open of device: bytes held back for another device are dropped, so nothing
    // meant for one unit reaches another.
    void BindTo(const std::string& device);
    // Bytes for the open port, to leave after those already waiting.
    void Hand(std::span<const std::uint8_t> bytes);
    // Forgets every byte not yet written.
    void Drop();

    bool Empty() const { return m_waiting.empty(); }
    std::size_t Waiting() const { return m_waiting.size(); }

    // How long the timer should wait before asking for the next byte; nothing when no byte
    // waits. Whole milliseconds only: the last fraction is spent in zero-length waits, which
    // keep the event loop responsive while waiting for the exact moment.
    std::optional<std::chrono::milliseconds> TimerWait() const;
    // How long until the next byte is due (zero when it is due now); nothing when none waits.
    std::optional<Clock::duration> UntilDue() const;
    // The next byte, once it is due: at once after a long pause, else MinGap after the last write.
    std::optional<std::uint8_t> DueByte() const;
    // The due byte has been handed to the line: it leaves the queue, and the next gap is
    // measured from now.
    void Wrote();

    void SetWriteObserver(WriteObserver observer) { m_observer = std::move(observer); }

  private:
    Now m_now;
    std::deque<std::uint8_t> m_waiting;
    std::optional<Clock::time_point> m_lastWrite;
    std::string m_device;
    WriteObserver m_observer;
};

}  // namespace vorn
