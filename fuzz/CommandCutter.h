#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "wire/Codes.h"

namespace vorn::fuzz {

// The bytes the tool wrote to the port, cut into command frames as the unit cuts them: a command
// letter, then the payload its letter fixes. A byte that is no command letter is handed on alone.
class CommandCutter {
  public:
    // Payload bytes of a command; -1 for a byte that is none.
    static constexpr int PayloadLength(std::uint8_t code) {
        switch (code) {
            case cmd::ReadTableMemory:
            case cmd::StartRequest:
            case cmd::IdlePoll:
            case cmd::ReadParameterMemory:
            case cmd::StoreConfiguration:
                return 0;
            case cmd::RegisterRead:
                return 2;
            case cmd::RegisterWrite:
                return 6;
            case cmd::BlockWrite:
                return 2 + BlockWriteDataSize;
            default:
                return -1;
        }
    }

    // `take(code, payload)` for every frame the bytes complete.
    template <typename Take>
    void Add(std::span<const std::uint8_t> bytes, Take take) {
        for (const std::uint8_t byte : bytes) {
            if (!m_inFrame) {
                m_code = byte;
                m_length = 0;
                const int length = PayloadLength(byte);
                if (length <= 0) {
                    take(m_code, std::span<const std::uint8_t>());
                    continue;
                }
                m_needed = static_cast<std::size_t>(length);
                m_inFrame = true;
                continue;
            }
            m_payload[m_length++] = byte;
            if (m_length == m_needed) {
                m_inFrame = false;
                take(m_code, std::span<const std::uint8_t>(m_payload.data(), m_length));
            }
        }
    }

    // The line was lost: a unit found again starts on a new frame.
    void Reset() { m_inFrame = false; }

  private:
    bool m_inFrame = false;
    std::uint8_t m_code = 0;
    std::size_t m_needed = 0;
    std::size_t m_length = 0;
    std::array<std::uint8_t, 2 + BlockWriteDataSize> m_payload{};
};

}  // namespace vorn::fuzz
