#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>

#include "link/DsSerial.h"
#include "link/FrameObserver.h"

namespace vorn {

// The register reads and writes queued that the unit may still answer with a register value,
// each by its address and by where the receive stream stood when it was queued. The unit sends a
// register value only for a read or a write of that address, so one is taken only for an
// address owed an answer, begun after that read or write was queued; it settles the oldest one
// owed for the address. Any other is bytes out of step (a response that lost a byte puts the cut
// out of step, and a 0xAE among the bytes behind it makes a register value of the next six),
// whose value would otherwise be decoded into the model.
//
// It sits between the transport and the frame log, so that every sender's frame is noted:
//   RegisterAnswers answers(serial, frameLog);
//   serial.SetFrameObserver(&answers);
class RegisterAnswers : public IFrameObserver {
  public:
    // A write the unit does not answer stays owed; past this many the oldest are forgotten.
    static constexpr std::size_t MaxOwed = 256;

    RegisterAnswers(const CdsSerial& serial, IFrameObserver& next)
        : m_serial(serial), m_next(next) {}

    void FrameQueued(std::uint8_t code, std::span<const std::uint8_t> payload) override;
    void FrameCut(std::uint8_t code, std::span<const std::uint8_t> payload) override {
        m_next.FrameCut(code, payload);
    }

    // Whether a register value for `address` that began at stream position `at` is taken.
    bool Take(std::uint16_t address, std::uint64_t at);
    // A byte that is no response code was cut at stream position `at`. In step, a frame is
    // followed by the next one's code; such a byte right behind a register value taken says
    // that value lost a byte and took the next frame's code as its last. Returns the address of
    // that value, to be read again.
    std::optional<std::uint16_t> CutShortBefore(std::uint64_t at);
    // Nothing is owed any more: a new connect.
    void Forget() {
        m_owed.clear();
        m_lastTaken.reset();
    }
    std::size_t Owed() const { return m_owed.size(); }

  private:
    struct Entry {
        std::uint16_t address;
        std::uint64_t from;
    };

    const CdsSerial& m_serial;
    IFrameObserver& m_next;
    std::deque<Entry> m_owed;
    // The register value last taken: its address, and where the frame after it begins.
    struct Taken {
        std::uint16_t address;
        std::uint64_t end;
    };
    std::optional<Taken> m_lastTaken;
};

}  // namespace vorn
