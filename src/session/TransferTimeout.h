#pragma once

#include <chrono>
#include <optional>

namespace vorn {

// The transfer timeout: a transfer or table memory read whose unit stops answering ends instead
// of leaving the window in it for good. The wait starts only once the frame has gone out (the
// line is idle), so the ten seconds a block takes to pace out never count, and every progress
// report starts it again. The caller passes the time of a steady clock.
class TransferTimeout {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds Limit{10000};

    enum class Awaited { Nothing, ProgressReports, TableMemoryBlock, Answer };

    TransferTimeout() = default;
    // A wait of another length, for a caller with a patience of its own (the command line's).
    explicit TransferTimeout(std::chrono::milliseconds limit) : m_limit(limit) {}

    // A block write or store configuration was queued: its progress reports are awaited.
    void AwaitProgress() { Await(Awaited::ProgressReports); }
    // A read table memory was queued: its memory block is awaited.
    void AwaitTableMemory() { Await(Awaited::TableMemoryBlock); }
    // A frame that asks for any other answer (a register value, the parameter memory, a position
    // report) was queued: that answer is awaited.
    void AwaitAnswer() { Await(Awaited::Answer); }
    // A progress report that is not the final one: the unit is at work.
    void ProgressReported(Clock::time_point now);
    // The awaited answer came, or the transfer ended otherwise.
    void Stop() { Await(Awaited::Nothing); }

    // Called on every tick, lineIdle telling that nothing queued is still going out. Returns
    // what has waited the limit since the line fell idle or the last report, once (the wait then
    // stops); Nothing otherwise.
    Awaited Overdue(Clock::time_point now, bool lineIdle);

    Awaited Waiting() const { return m_awaited; }

  private:
    void Await(Awaited awaited) {
        m_awaited = awaited;
        m_since.reset();
    }

    std::chrono::milliseconds m_limit = Limit;
    Awaited m_awaited = Awaited::Nothing;
    std::optional<Clock::time_point> m_since;  // when the wait started; not while bytes go out
};

}  // namespace vorn
