#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "ISimEvents.h"

namespace vorn::sim {

// The --log file: one event per line, "<ms since start> KIND ...", flushed after every line so
// a test can read it while the simulator runs (the words are in SimLogFormat.h). Safe to call
// from the reader and writer threads. Without a file it only counts what was sent.
class EventLog : public ISimEvents {
  public:
    EventLog() = default;
    ~EventLog() override;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    bool Open(const std::string& path);

    void FrameReceived(const ReceivedFrame& frame) override;
    void PacingViolation(std::int64_t gapUs, std::uint8_t byte) override;
    void UnknownByte(std::uint8_t byte) override;
    void FrameSent(std::uint8_t code, int payloadLength) override;
    void Cable(bool plugged) override;
    void Note(std::string_view kind, std::string_view text) override;
    // The TOTAL line at exit, without the time; returns it for the console too.
    std::string Totals(std::uint64_t rxBytes, std::uint64_t violations,
                       std::optional<std::int64_t> minGapUs);

    std::uint64_t FramesSent() const;

  private:
    void Write(std::string_view event);

    mutable std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::uint64_t m_framesSent = 0;
};

}  // namespace vorn::sim
