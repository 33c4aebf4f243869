/*
 * Turns simulator events into text lines and appends them to a log file that is capped in size.
 * The event methods build their text without holding the lock and pass it to Write, which takes
 * the mutex, puts the elapsed milliseconds in front and calls Put. Put does the capping and the
 * writing but takes no lock, so its callers must hold m_mutex.
 */
#include "EventLog.h"

#include <concepts>
#include <string>

#include "SimLogFormat.h"

namespace vorn::sim {

namespace {

std::string HexByte(std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

// " key=value", as every field of a line is written.
std::string Field(std::string_view key, std::string_view value) {
    std::string field = " ";
    field += key;
    field += "=";
    field += value;
    return field;
}

// Numbers come out in decimal, so a byte passed here directly would read 31 instead of 1f; bytes
// go through HexByte first.
std::string Field(std::string_view key, std::integral auto value) {
    return Field(key, std::to_string(value));
}

}  // namespace

EventLog::~EventLog() {
    if (m_file) std::fclose(m_file);
}

// May be called again: the previous file is closed first. If the new one can't be opened, m_file
// stays null and later events are dropped, though sent frames are still counted.
bool EventLog::Open(const std::string& path, std::uint64_t limitBytes) {
    std::lock_guard lock(m_mutex);
    if (m_file) std::fclose(m_file);
    m_path = path;
    m_limitBytes = limitBytes;
    m_written = 0;
    // An older file of an earlier run would read as if it came before this one.
    std::remove(OlderFile(path).c_str());
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) return false;
    std::setvbuf(m_file, nullptr, _IOLBF, 0);
    return true;
}

std::string EventLog::OlderFile(const std::string& path) {
    return path + ".1";
}

void EventLog::FrameReceived(const ReceivedFrame& frame) {
    std::string line(logfile::kReceived);
    // Three characters per byte (a space and two digits), plus room for the kind and the time
    // fields.
    line.reserve(3 * frame.bytes.size() + 64);
    for (const std::uint8_t byte : frame.bytes) line += " " + HexByte(byte);
    line += Field(logfile::kMinGapUs, frame.minGapUs.value_or(logfile::kNotMeasured));
    line += Field(logfile::kFirstUs, frame.firstUs);
    line += Field(logfile::kLastUs, frame.lastUs);
    Write(line);
}

void EventLog::PacingViolation(std::int64_t gapUs, std::uint8_t byte) {
    Write(std::string(logfile::kViolation) + Field(logfile::kGapUs, gapUs) +
          Field(logfile::kByte, HexByte(byte)));
}

void EventLog::LateRead(std::int64_t gapUs, std::int64_t previousGapUs, std::uint8_t byte) {
    Write(std::string(logfile::kLateRead) + Field(logfile::kGapUs, gapUs) +
          Field(logfile::kBeforeUs, previousGapUs) + Field(logfile::kByte, HexByte(byte)));
}

void EventLog::UnknownByte(std::uint8_t byte) {
    Write(std::string(logfile::kUnknown) + Field(logfile::kByte, HexByte(byte)));
}

void EventLog::FrameSent(std::uint8_t code, int payloadLength) {
    {
        // The lock must end with this block, because Write locks the same non-recursive mutex.
        std::lock_guard lock(m_mutex);
        ++m_framesSent;
    }
    Write(std::string(logfile::kSent) + " " + HexByte(code) +
          Field(logfile::kLength, payloadLength));
}

void EventLog::Cable(bool plugged) {
    Write(std::string(logfile::kCable) + " " +
          std::string(plugged ? logfile::kPlugged : logfile::kPulled));
}

void EventLog::Note(std::string_view kind, std::string_view text) {
    std::string line(kind);
    line += " ";
    line += text;
    Write(line);
}

std::string EventLog::Totals(std::uint64_t rxBytes, std::uint64_t violations,
                             std::uint64_t lateReads, std::optional<std::int64_t> minGapUs) {
    // Built before the lock is taken, since FramesSent locks m_mutex itself.
    const std::string line =
        std::string(logfile::kTotal) + Field(logfile::kRxBytes, rxBytes) +
        Field(logfile::kViolations, violations) +
        Field(logfile::kMinimumGapUs, minGapUs.value_or(logfile::kNotMeasured)) +
        Field(logfile::kTxFrames, FramesSent()) + Field(logfile::kLateReads, lateReads);
    std::lock_guard lock(m_mutex);
    Put(line + "\n");
    return line;
}

std::uint64_t EventLog::FramesSent() const {
    std::lock_guard lock(m_mutex);
    return m_framesSent;
}

void EventLog::Write(std::string_view event) {
    std::lock_guard lock(m_mutex);
    if (!m_file) return;
    // The time is read under the lock, so lines from different threads stand in the file in time
    // order.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - m_start)
                        .count();
    std::string line = std::to_string(ms);
    line += ' ';
    line += event;
    line += '\n';
    Put(line);
}

void EventLog::Put(const std::string& line) {
    if (!m_file) return;
    // With a limit of 100 and 90 bytes written, a line of 10 still fits and one of 11 moves the
    // file. A line longer than the limit goes whole into an empty file, as m_written is then 0.
    if (m_limitBytes > 0 && m_written > 0 && m_written + line.size() > m_limitBytes) {
        std::fclose(m_file);
        std::rename(m_path.c_str(), OlderFile(m_path).c_str());
        m_written = 0;
        m_file = std::fopen(m_path.c_str(), "w");
        if (!m_file) return;
        std::setvbuf(m_file, nullptr, _IOLBF, 0);
    }
    std::fwrite(line.data(), 1, line.size(), m_file);
    std::fflush(m_file);
    m_written += line.size();
}

}  // namespace vorn::sim
