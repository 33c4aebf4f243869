#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace vorn {

// A circular byte buffer with one slot always free, so a ring of capacity c holds at most c - 1
// bytes. A ring whose storage could not be obtained has capacity 0 and refuses everything.
class CByteRing {
  public:
    CByteRing() = default;

    // Obtains size zero-filled bytes; returns the new capacity (0 on failure). Any earlier
    // storage and its bytes are dropped, so the ring starts empty.
    int Allocate(int size);
    void Release();

    int Capacity() const { return m_capacity; }
    int Count() const;
    int Room() const;

    // Copies the dst.size() oldest bytes without removing them; false when fewer are held.
    bool Peek(std::span<std::uint8_t> dst) const;
    // Removes up to dst.size() of the oldest bytes into dst; returns how many were taken.
    int Take(std::span<std::uint8_t> dst);
    // Appends src in order, stopping at the first byte that does not fit (the earlier ones
    // stay); true when all were appended.
    bool Push(std::span<const std::uint8_t> src);

  private:
    // Fills dst from ring position from onwards, across the wrap.
    void CopyOut(int from, std::span<std::uint8_t> dst) const;

    int m_capacity = 0;
    std::unique_ptr<std::uint8_t[]> m_storage;
    int m_readIndex = 0;
    int m_writeIndex = 0;
};

}  // namespace vorn
