#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace vorn {

// A bare pseudo-terminal standing in for the unit's line: the port under test opens its slave
// end; a reader thread on the master end stamps every byte with the steady clock's time of the
// read that delivered it (bytes of one read share it).
class PseudoTerminal {
  public:
    struct Arrival {
        std::chrono::steady_clock::time_point at;
        std::uint8_t byte;
    };

    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& slavePath() const { return m_slavePath; }
    bool ok() const { return m_master >= 0; }
    // Bytes from the unit to the port.
    bool send(std::span<const std::uint8_t> bytes);
    std::vector<Arrival> arrivals() const;
    // The cable pulled: the master end goes away.
    void hangUp();

  private:
    void ReadLoop();

    int m_master = -1;
    int m_slaveKeep = -1;
    std::string m_slavePath;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<Arrival> m_arrivals;
    std::thread m_reader;
};

}  // namespace vorn
