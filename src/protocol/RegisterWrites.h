#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorn {

// One register write a setting change asks for.
struct RegisterWrite {
    std::uint16_t address = 0;
    std::uint32_t value = 0;
    bool operator==(const RegisterWrite&) const = default;
};

// The writes of one setting change, in the order they must leave; no change needs more than four.
class RegisterWrites {
  public:
    static constexpr std::size_t Capacity = 4;

    // Writes beyond the capacity are a programming error of the sequence and are dropped.
    void add(std::uint16_t address, std::uint32_t value) {
        if (m_count < Capacity) m_items[m_count++] = RegisterWrite{address, value};
    }
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const RegisterWrite& operator[](std::size_t i) const { return m_items[i]; }
    const RegisterWrite* begin() const { return m_items.data(); }
    const RegisterWrite* end() const { return m_items.data() + m_count; }

  private:
    std::array<RegisterWrite, Capacity> m_items{};
    std::size_t m_count = 0;
};

}  // namespace vorn
