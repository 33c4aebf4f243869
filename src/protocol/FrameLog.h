#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/FrameObserver.h"

namespace vorn {

// The frame log: every command frame sent and every response frame received, one line each,
// with its time, its words and its hex, and for a sent frame the gap before each of its bytes.
// A ring of the last `capacity` lines; readers ask for what is newer than the last line they
// took, so a window only appends. A line is kept as what it needs (its time, its direction, the
// frame's bytes, a sent frame's gaps and state) and made into text only when a reader asks for
// it, or as it is written when a line sink (the file) is set: with no window shown and no file,
// the idle link's forty lines a second cost no formatting.
//
// The ring also holds no more than `byteBudget` bytes of storage, counted per line as the heap
// it takes: the frame's bytes, its gaps (one count per byte) and its state text. A memory block
// is 2 KB and a block write's gaps 8 KB, so 2000 of them would be 18 MB, and what the ring held
// would follow the mix of frames for as long as the tool runs. The oldest lines go first; the
// newest always stays.
//
// Sent frames come whole from the transport's queue. When the paced writer reports its writes
// (TrackWrites), a sent frame waits for its bytes and its line is written once the last one has
// gone, with the gaps; bytes that never leave (a closed port, dropped unsent bytes) are found
// when a later frame's bytes go out instead, and the line says so. Without it the line is written
// when the frame is queued.
//
// Each line held knows whether it is an idle link's own traffic, an idle poll sent or a
// position report received (twenty of each a second), so a reader can leave those out.
//
// Wiring: serial.SetFrameObserver(&log); the pacer's SetWriteObserver calls ByteWritten.
class FrameLog : public IFrameObserver {
  public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using LineSink = std::function<void(const std::string& line)>;
    // A held line with its number (counted from 0 with every line written) and whether it is an
    // idle poll or a position report.
    using LineReader =
        std::function<void(std::uint64_t number, const std::string& line, bool polling)>;

    static constexpr std::size_t DefaultCapacity = 2000;
    // The 2000 lines of polls and reports, or some 120 memory blocks, or 28 block writes with
    // their gaps.
    static constexpr std::size_t DefaultByteBudget = 256 * 1024;
    // Sent frames waiting for their bytes; past this the oldest is given up as not written.
    static constexpr std::size_t MaxWaiting = 256;

    explicit FrameLog(Now now, std::size_t capacity = DefaultCapacity,
                      std::size_t byteBudget = DefaultByteBudget);

    void FrameQueued(std::uint8_t code, std::span<const std::uint8_t> payload) override;
    void FrameCut(std::uint8_t code, std::span<const std::uint8_t> payload) override;
    // A byte the paced writer wrote, with the time since the byte before it.
    void ByteWritten(std::uint8_t byte, std::optional<Clock::duration> gap);
    // Whether sent frames wait for their written bytes; off by default.
    void TrackWrites(bool on) { m_trackWrites = on; }

    // Told of each line as it is written, e.g. the opt-in file.
    void SetLineSink(LineSink sink) { m_sink = std::move(sink); }

    // Lines written so far, the dropped ones included: the change counter of the log.
    std::uint64_t Written() const { return m_written; }
    std::size_t Capacity() const { return m_lines.size(); }
    // The number of the oldest line the ring holds (Written() while it holds none).
    std::uint64_t Oldest() const { return m_oldest; }
    // How many lines the ring holds now.
    std::size_t HeldLines() const { return static_cast<std::size_t>(m_written - m_oldest); }
    // What the ring holds now, in bytes of storage as the budget counts them.
    std::size_t HeldBytes() const { return m_heldBytes; }
    // The lines numbered from `after` on (0 for all the ring holds), oldest first; lines that
    // have left the ring are skipped. The next call takes Written() as its `after`.
    void ForEachSince(std::uint64_t after,
                      const std::function<void(const std::string&)>& take) const;
    // The same lines with their numbers and kinds.
    void ForEachLineSince(std::uint64_t after, const LineReader& take) const;

  private:
    // A gap that followed no write ("-" in the line).
    static constexpr Clock::rep NoGap = -1;
    struct Waiting {
        std::vector<std::uint8_t> bytes;
        std::size_t written = 0;
        std::vector<Clock::rep> gaps;
    };
    struct Held {
        std::vector<std::uint8_t> bytes;  // the code, then the payload
        std::vector<Clock::rep> gaps;     // a sent frame's, when its writes were told
        std::string state;                // a sent frame's: "not written", "cut short ..."
        std::int64_t ms = 0;              // since the log began
        bool sent = false;
        bool polling = false;
    };

    void WriteSent(Waiting frame, std::string state);
    void Write(Held line);
    std::string Format(const Held& line) const;
    static std::size_t StoredSize(const Held& line);
    // The oldest line held leaves the ring.
    void ForgetOldest();
    std::int64_t SinceStart() const;

    Now m_now;
    Clock::time_point m_start;
    std::vector<Held> m_lines;
    std::uint64_t m_written = 0;
    std::uint64_t m_oldest = 0;  // the number of the oldest line held
    std::size_t m_byteBudget;
    std::size_t m_heldBytes = 0;
    std::deque<Waiting> m_waiting;
    bool m_trackWrites = false;
    LineSink m_sink;
};

}  // namespace vorn
