#include "EventLog.h"

#include <string>

namespace vorn::sim {

namespace {

std::string HexByte(std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

}  // namespace

EventLog::~EventLog() {
    if (m_file) std::fclose(m_file);
}

bool EventLog::Open(const std::string& path) {
    std::lock_guard lock(m_mutex);
    if (m_file) std::fclose(m_file);
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) return false;
    std::setvbuf(m_file, nullptr, _IOLBF, 0);
    return true;
}

void EventLog::FrameReceived(std::span<const std::uint8_t> frame,
                             std::optional<std::int64_t> minGapUs) {
    std::string line = "RX";
    line.reserve(3 * frame.size() + 32);
    for (const std::uint8_t byte : frame) line += " " + HexByte(byte);
    line += " mingap_us=" + std::to_string(minGapUs.value_or(-1));
    Write(line);
}

void EventLog::PacingViolation(std::int64_t gapUs, std::uint8_t byte) {
    Write("VIOLATION gap_us=" + std::to_string(gapUs) + " byte=" + HexByte(byte));
}

void EventLog::UnknownByte(std::uint8_t byte) {
    Write("UNKNOWN byte=" + HexByte(byte));
}

void EventLog::FrameSent(std::uint8_t code, int payloadLength) {
    {
        std::lock_guard lock(m_mutex);
        ++m_framesSent;
    }
    Write("TX " + HexByte(code) + " len=" + std::to_string(payloadLength));
}

void EventLog::Cable(bool plugged) {
    Write(plugged ? "CABLE plugged" : "CABLE pulled");
}

void EventLog::Note(std::string_view kind, std::string_view text) {
    std::string line(kind);
    line += " ";
    line += text;
    Write(line);
}

void EventLog::Plain(std::string_view line) {
    std::lock_guard lock(m_mutex);
    if (!m_file) return;
    std::fprintf(m_file, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(m_file);
}

std::uint64_t EventLog::FramesSent() const {
    std::lock_guard lock(m_mutex);
    return m_framesSent;
}

void EventLog::Write(std::string_view event) {
    std::lock_guard lock(m_mutex);
    if (!m_file) return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - m_start)
                        .count();
    std::fprintf(m_file, "%lld %.*s\n", static_cast<long long>(ms), static_cast<int>(event.size()),
                 event.data());
    std::fflush(m_file);
}

}  // namespace vorn::sim
