#include "link/CByteRing.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vorn {

int CByteRing::Allocate(int size) {
    Release();
    if (size > 0) {
        m_storage.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)]());
        if (m_storage) m_capacity = size;
    }
    return m_capacity;
}

void CByteRing::Release() {
    m_storage.reset();
    m_capacity = 0;
    // Indices beyond a later, smaller storage would index outside it.
    m_readIndex = 0;
    m_writeIndex = 0;
}

int CByteRing::Count() const {
    const int diff = m_writeIndex - m_readIndex;
    return diff < 0 ? diff + m_capacity : diff;
}

int CByteRing::Room() const {
    return m_capacity == 0 ? 0 : m_capacity - 1 - Count();
}

void CByteRing::CopyOut(int from, std::span<std::uint8_t> dst) const {
    const auto n = static_cast<int>(dst.size());
    if (n == 0) return;
    const int first = std::min(n, m_capacity - from);
    std::memcpy(dst.data(), m_storage.get() + from, static_cast<std::size_t>(first));
    std::memcpy(dst.data() + first, m_storage.get(), static_cast<std::size_t>(n - first));
}

bool CByteRing::Peek(std::span<std::uint8_t> dst) const {
    if (m_capacity == 0 || static_cast<std::size_t>(Count()) < dst.size()) return false;
    CopyOut(m_readIndex, dst);
    return true;
}

int CByteRing::Take(std::span<std::uint8_t> dst) {
    if (m_capacity == 0) return 0;
    const int n = static_cast<int>(std::min(dst.size(), static_cast<std::size_t>(Count())));
    CopyOut(m_readIndex, dst.first(static_cast<std::size_t>(n)));
    m_readIndex = (m_readIndex + n) % m_capacity;
    return n;
}

bool CByteRing::Push(std::span<const std::uint8_t> src) {
    const int n = static_cast<int>(std::min(src.size(), static_cast<std::size_t>(Room())));
    if (n > 0) {
        const int first = std::min(n, m_capacity - m_writeIndex);
        std::memcpy(m_storage.get() + m_writeIndex, src.data(), static_cast<std::size_t>(first));
        std::memcpy(m_storage.get(), src.data() + first, static_cast<std::size_t>(n - first));
        m_writeIndex = (m_writeIndex + n) % m_capacity;
    }
    return static_cast<std::size_t>(n) == src.size();
}

}  // namespace vorn
