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
//
// A simulator left running (as under run.sh) writes about 80 kB a minute, so the file is capped:
// a line that would take it past the limit first moves it to FILE.1 (replacing the one there)
// and starts FILE afresh. The log then never holds more than about twice the limit, the newest
// events in FILE, the ones before them in FILE.1. Lines are never split.
class EventLog : public ISimEvents {
  public:
    EventLog() = default;
    ~EventLog() override;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Starts FILE afresh (and removes a FILE.1 of an earlier run); limitBytes 0: no cap.
    bool Open(const std::string& path, std::uint64_t limitBytes);
    // Where the older events go once FILE reaches its cap.
    static std::string OlderFile(const std::string& path);

    void FrameReceived(const ReceivedFrame& frame) override;
    void PacingViolation(std::int64_t gapUs, std::uint8_t byte) override;
    void LateRead(std::int64_t gapUs, std::int64_t previousGapUs, std::uint8_t byte) override;
    void UnknownByte(std::uint8_t byte) override;
    void FrameSent(std::uint8_t code, int payloadLength) override;
    void Cable(bool plugged) override;
    void Note(std::string_view kind, std::string_view text) override;
    // The TOTAL line at exit, without the time; returns it for the console too.
    std::string Totals(std::uint64_t rxBytes, std::uint64_t violations, std::uint64_t lateReads,
                       std::optional<std::int64_t> minGapUs);

    std::uint64_t FramesSent() const;

  private:
    void Write(std::string_view event);
    // A whole line into the file, moved to FILE.1 first when the line would pass the cap.
    void Put(const std::string& line);

    mutable std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    std::string m_path;
    std::uint64_t m_limitBytes = 0;
    std::uint64_t m_written = 0;  // bytes in FILE
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::uint64_t m_framesSent = 0;
};

}  // namespace vorn::sim
