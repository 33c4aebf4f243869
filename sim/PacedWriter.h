#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "ISimEvents.h"
#include "WireFrame.h"

namespace vorn::sim {

// Sends the unit's responses at the line rate, on a thread of its own so that receiving and
// measuring gaps never wait for output: 10 bits a byte at 19200 baud, about 0.52 ms.
class PacedWriter {
  public:
    static constexpr std::chrono::nanoseconds kByteTime{10'000'000'000LL / 19200};

    explicit PacedWriter(ISimEvents& events);
    ~PacedWriter();
    PacedWriter(const PacedWriter&) = delete;
    PacedWriter& operator=(const PacedWriter&) = delete;

    // The line to write to; -1 takes it away (a pulled cable) and drops what is queued.
    void Attach(int fd);
    void Send(std::vector<WireFrame> frames);
    void Stop();

    // Bytes that the line did not take because the tool's side was full.
    std::uint64_t Overflowed() const;

  private:
    void Run();

    ISimEvents& m_events;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<WireFrame> m_queue;
    int m_fd = -1;
    std::uint64_t m_generation = 0;  // changes with every Attach: a frame in flight is dropped
    std::uint64_t m_overflowed = 0;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace vorn::sim
