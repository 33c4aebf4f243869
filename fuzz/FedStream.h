#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "wire/Codes.h"

namespace vorn::fuzz {

// The unit's bytes as they reached the window, searched for the frame a value could have come
// from. Each memory block's code byte is noted with the memory read last asked for when it came,
// so a table memory can be told from a parameter memory image by when the unit sent it.
class FedStream {
  public:
    enum class Asked { Nothing, ParameterMemory, TableMemory };

    // Room for `bytes` in all, so adding never moves what was fed.
    void Reserve(std::size_t bytes) { m_bytes.reserve(bytes); }

    void Add(std::span<const std::uint8_t> bytes, Asked lastRead) {
        const std::size_t from = m_bytes.size();
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        for (std::size_t at = from; at < m_bytes.size(); ++at) {
            if (m_bytes[at] == rsp::MemoryBlock) m_blocks.push_back({at, lastRead});
        }
        // A register value may have begun in an earlier step: its code is looked for again
        // wherever its six bytes were not all there yet.
        for (std::size_t at = m_valuesFrom; at + rsp::RegisterValueLength < m_bytes.size(); ++at) {
            if (m_bytes[at] != rsp::RegisterValue) continue;
            m_values.push_back(
                {static_cast<std::uint16_t>(m_bytes[at + 1] | (m_bytes[at + 2] << 8)),
                 Read32(at + 3)});
        }
        if (m_bytes.size() > rsp::RegisterValueLength) {
            m_valuesFrom = std::max(m_valuesFrom, m_bytes.size() - rsp::RegisterValueLength);
        }
    }

    // Whether `payload` follows a byte `code` somewhere in what was fed.
    bool HasFrame(std::uint8_t code, std::span<const std::uint8_t> payload) const {
        if (m_bytes.size() < payload.size() + 1) return false;
        for (std::size_t at = 0; at + payload.size() < m_bytes.size(); ++at) {
            if (m_bytes[at] == code &&
                std::equal(payload.begin(), payload.end(), m_bytes.begin() + at + 1)) {
                return true;
            }
        }
        return false;
    }

    // Whether an identification was fed whose payload `holds`.
    template <typename Holds>
    bool HasIdentification(Holds holds) const {
        for (std::size_t at = 0; at + rsp::IdentificationLength < m_bytes.size(); ++at) {
            if (m_bytes[at] == rsp::Identification &&
                holds(std::span<const std::uint8_t, rsp::IdentificationLength>(
                    m_bytes.data() + at + 1, rsp::IdentificationLength))) {
                return true;
            }
        }
        return false;
    }

    // Whether a memory block that came after a read of `kind` begins with `bytes`.
    bool HasBlock(Asked kind, std::span<const std::uint8_t> bytes) const {
        return std::any_of(m_blocks.begin(), m_blocks.end(), [&](const Block& block) {
            return block.after == kind && block.at + bytes.size() < m_bytes.size() &&
                   std::equal(bytes.begin(), bytes.end(), m_bytes.begin() + block.at + 1);
        });
    }

    // Whether a register value for `address` was fed whose bits `shift` on, under `mask`, are
    // `value`.
    bool HasRegisterValue(std::uint16_t address, int shift, std::uint32_t mask,
                          std::uint32_t value) const {
        return std::any_of(m_values.begin(), m_values.end(), [&](const Value& v) {
            return v.address == address && ((v.value >> shift) & mask) == value;
        });
    }
    std::size_t RegisterValuesFor(std::uint16_t address) const {
        return static_cast<std::size_t>(
            std::count_if(m_values.begin(), m_values.end(),
                          [&](const Value& v) { return v.address == address; }));
    }

  private:
    struct Block {
        std::size_t at;  // of its code byte
        Asked after;
    };
    struct Value {
        std::uint16_t address;
        std::uint32_t value;
    };

    std::uint32_t Read32(std::size_t at) const {
        return static_cast<std::uint32_t>(m_bytes[at]) |
               static_cast<std::uint32_t>(m_bytes[at + 1]) << 8 |
               static_cast<std::uint32_t>(m_bytes[at + 2]) << 16 |
               static_cast<std::uint32_t>(m_bytes[at + 3]) << 24;
    }

    std::vector<std::uint8_t> m_bytes;
    std::vector<Block> m_blocks;
    std::vector<Value> m_values;
    std::size_t m_valuesFrom = 0;  // where a register value may still be completed
};

}  // namespace vorn::fuzz
