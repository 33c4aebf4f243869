#include "protocol/FrameLog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "protocol/FrameText.h"
#include "wire/Codes.h"

namespace vorn {
namespace {

std::span<const std::uint8_t> PayloadOf(const std::vector<std::uint8_t>& frame) {
    return std::span<const std::uint8_t>(frame).subspan(1);
}

}  // namespace

// At least one slot is kept because Write and ForgetOldest divide by the ring size.
FrameLog::FrameLog(Now now, std::size_t capacity, std::size_t byteBudget)
    : m_now(std::move(now)),
      m_start(m_now()),
      m_lines(std::max<std::size_t>(capacity, 1)),
      m_byteBudget(byteBudget) {}

void FrameLog::FrameQueued(std::uint8_t code, std::span<const std::uint8_t> payload) {
    Waiting frame;
    frame.bytes.reserve(1 + payload.size());
    frame.bytes.push_back(code);
    frame.bytes.insert(frame.bytes.end(), payload.begin(), payload.end());
    if (!m_trackWrites) {
        WriteSent(std::move(frame), "");
        return;
    }
    if (m_waiting.size() == MaxWaiting) {
        WriteSent(std::move(m_waiting.front()), "not written");
        m_waiting.pop_front();
    }
    frame.gaps.reserve(frame.bytes.size());
    m_waiting.push_back(std::move(frame));
}

void FrameLog::FrameCut(std::uint8_t code, std::span<const std::uint8_t> payload) {
    Held line;
    line.bytes.reserve(1 + payload.size());
    line.bytes.push_back(code);
    line.bytes.insert(line.bytes.end(), payload.begin(), payload.end());
    line.ms = SinceStart();
    line.polling = code == rsp::PositionReport;
    Write(std::move(line));
}

void FrameLog::ByteWritten(std::uint8_t byte, std::optional<Clock::duration> gap) {
    // A frame whose next byte is not this one lost the rest of its bytes before they left.
    while (!m_waiting.empty() && m_waiting.front().bytes[m_waiting.front().written] != byte) {
        Waiting& lost = m_waiting.front();
        std::string state = lost.written == 0
                                ? "not written"
                                : "cut short after " + std::to_string(lost.written) + " of " +
                                      std::to_string(lost.bytes.size()) + " bytes";
        WriteSent(std::move(lost), std::move(state));
        m_waiting.pop_front();
    }
    // A byte queued before the log was told of it.
    if (m_waiting.empty()) return;
    Waiting& frame = m_waiting.front();
    frame.gaps.push_back(gap ? gap->count() : NoGap);
    if (++frame.written == frame.bytes.size()) {
        WriteSent(std::move(frame), "");
        m_waiting.pop_front();
    }
}

void FrameLog::ForEachSince(std::uint64_t after,
                            const std::function<void(const std::string&)>& take) const {
    ForEachLineSince(after, [&take](std::uint64_t, const std::string& line, bool) { take(line); });
}

void FrameLog::ForEachLineSince(std::uint64_t after, const LineReader& take) const {
    const std::uint64_t capacity = m_lines.size();
    for (std::uint64_t n = std::max(after, m_oldest); n < m_written; ++n) {
        const Held& held = m_lines[static_cast<std::size_t>(n % capacity)];
        take(n, Format(held), held.polling);
    }
}

void FrameLog::WriteSent(Waiting frame, std::string state) {
    Held line;
    line.polling = frame.bytes.front() == cmd::IdlePoll;
    line.bytes = std::move(frame.bytes);
    line.gaps = std::move(frame.gaps);
    line.state = std::move(state);
    line.ms = SinceStart();
    line.sent = true;
    Write(std::move(line));
}

void FrameLog::Write(Held line) {
    if (m_sink) m_sink(Format(line));
    if (m_written - m_oldest == m_lines.size()) ForgetOldest();  // its slot is taken next
    m_heldBytes += StoredSize(line);
    m_lines[static_cast<std::size_t>(m_written % m_lines.size())] = std::move(line);
    ++m_written;
    while (m_heldBytes > m_byteBudget && m_written - m_oldest > 1) ForgetOldest();
}

std::string FrameLog::Format(const Held& line) const {
    const std::uint8_t code = line.bytes.front();
    const std::span<const std::uint8_t> payload = PayloadOf(line.bytes);
    std::array<char, 24> number{};
    std::snprintf(number.data(), number.size(), "%10.3f", static_cast<double>(line.ms) / 1000.0);
    std::string text = number.data();
    if (!line.sent) {
        return text + " recv  " + frame_text::Response(code, payload) + "  | " +
               frame_text::Hex(code, payload);
    }
    text += " sent  " + frame_text::Command(code, payload);
    if (!line.state.empty()) text += " (" + line.state + ")";
    text += "  | " + frame_text::Hex(code, payload);
    if (!line.gaps.empty()) text += "  | gaps ms:";
    for (const Clock::rep gap : line.gaps) {
        if (gap == NoGap) {
            text += " -";
            continue;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::duration(gap)).count();
        std::snprintf(number.data(), number.size(), " %.1f", ms);
        text += number.data();
    }
    return text;
}

std::size_t FrameLog::StoredSize(const Held& line) {
    return line.bytes.capacity() + line.gaps.capacity() * sizeof(Clock::rep) + line.state.size();
}

void FrameLog::ForgetOldest() {
    Held& line = m_lines[static_cast<std::size_t>(m_oldest % m_lines.size())];
    m_heldBytes -= StoredSize(line);
    line = Held{};
    ++m_oldest;
}

std::int64_t FrameLog::SinceStart() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_now() - m_start).count();
}

}  // namespace vorn
