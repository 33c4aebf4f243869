#pragma once

#include <cstdint>
#include <deque>

namespace vorn {

// The memory reads (parameter memory, table memory) the unit still owes a block for, each by
// where the receive stream stood when it was queued. The unit sends a memory block only in answer
// to a read, and answers in order, so a block is taken only as the answer to the oldest read
// owed, and only when it began after that read was queued. Any other is bytes out of step: a
// response that lost a byte puts the cut out of step, and a 165 among the bytes behind it
// swallows the next 2048 as a block, which would otherwise be decoded into the model or saved as
// the unit's table memory.
class MemoryReads {
  public:
    // A read was queued when the receive stream stood at `receivedSoFar` bytes.
    void Queued(std::uint64_t receivedSoFar) { m_owed.push_back(receivedSoFar); }
    // Whether a memory block that began at stream position `at` is taken; a taken block settles
    // the oldest read owed.
    bool Take(std::uint64_t at) {
        if (m_owed.empty() || at < m_owed.front()) return false;
        m_owed.pop_front();
        return true;
    }
    // Nothing is owed any more: a new connect, or a read given up after its timeout (a block
    // that came after that would be taken for the next read's).
    void Forget() { m_owed.clear(); }
    bool Owed() const { return !m_owed.empty(); }

  private:
    std::deque<std::uint64_t> m_owed;
};

}  // namespace vorn
