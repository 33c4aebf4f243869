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
        WriteSent(frame, "");
        return;
    }
    if (m_waiting.size() == MaxWaiting) {
        WriteSent(m_waiting.front(), "not written");
        m_waiting.pop_front();
    }
    m_waiting.push_back(std::move(frame));
}

void FrameLog::FrameCut(std::uint8_t code, std::span<const std::uint8_t> payload) {
    Write(Stamp() + " recv  " + frame_text::Response(code, payload) + "  | " +
              frame_text::Hex(code, payload),
          code == rsp::PositionReport);
}

void FrameLog::ByteWritten(std::uint8_t byte, std::optional<Clock::duration> gap) {
    // A frame whose next byte is not this one lost the rest of its bytes before they left.
    while (!m_waiting.empty() && m_waiting.front().bytes[m_waiting.front().written] != byte) {
        const Waiting& lost = m_waiting.front();
        WriteSent(lost, lost.written == 0
                            ? "not written"
                            : "cut short after " + std::to_string(lost.written) + " of " +
                                  std::to_string(lost.bytes.size()) + " bytes");
        m_waiting.pop_front();
    }
    // A byte queued before the log was told of it.
    if (m_waiting.empty()) return;
    Waiting& frame = m_waiting.front();
    std::array<char, 24> text{};
    if (gap) {
        const double ms = std::chrono::duration<double, std::milli>(*gap).count();
        std::snprintf(text.data(), text.size(), " %.1f", ms);
    } else {
        std::snprintf(text.data(), text.size(), " -");
    }
    frame.gaps += text.data();
    if (++frame.written == frame.bytes.size()) {
        WriteSent(frame, "");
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
        take(n, held.text, held.polling);
    }
}

void FrameLog::WriteSent(const Waiting& frame, const std::string& state) {
    const std::uint8_t code = frame.bytes.front();
    std::string line = Stamp() + " sent  " + frame_text::Command(code, PayloadOf(frame.bytes));
    if (!state.empty()) line += " (" + state + ")";
    line += "  | " + frame_text::Hex(code, PayloadOf(frame.bytes));
    if (!frame.gaps.empty()) line += "  | gaps ms:" + frame.gaps;
    Write(std::move(line), code == cmd::IdlePoll);
}

void FrameLog::Write(std::string line, bool polling) {
    if (m_sink) m_sink(line);
    if (m_written - m_oldest == m_lines.size()) ForgetOldest();  // its slot is taken next
    m_heldBytes += line.capacity();
    m_lines[static_cast<std::size_t>(m_written % m_lines.size())] = {std::move(line), polling};
    ++m_written;
    while (m_heldBytes > m_byteBudget && m_written - m_oldest > 1) ForgetOldest();
}

void FrameLog::ForgetOldest() {
    std::string& line = m_lines[static_cast<std::size_t>(m_oldest % m_lines.size())].text;
    m_heldBytes -= line.capacity();
    std::string().swap(line);
    ++m_oldest;
}

std::string FrameLog::Stamp() const {
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(m_now() - m_start);
    std::array<char, 24> text{};
    std::snprintf(text.data(), text.size(), "%10.3f", static_cast<double>(since.count()) / 1000.0);
    return text.data();
}

}  // namespace vorn
