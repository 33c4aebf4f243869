#include "PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace vorn {

PseudoTerminal::PseudoTerminal() {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0) return;
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_slavePath = ::ptsname(m_master);
    // Raw from the start, and kept open like the simulator does, so the line survives the port
    // closing and reopening.
    m_slaveKeep = ::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY);
    if (m_slaveKeep >= 0) {
        termios raw{};
        ::tcgetattr(m_slaveKeep, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_slaveKeep, TCSANOW, &raw);
    }
    m_reader = std::thread([this] { ReadLoop(); });
}

PseudoTerminal::~PseudoTerminal() {
    m_stop = true;
    if (m_reader.joinable()) m_reader.join();
    if (m_slaveKeep >= 0) ::close(m_slaveKeep);
    if (m_master >= 0) ::close(m_master);
}

bool PseudoTerminal::send(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::vector<PseudoTerminal::Arrival> PseudoTerminal::arrivals() const {
    std::lock_guard lock(m_mutex);
    return m_arrivals;
}

void PseudoTerminal::hangUp() {
    m_stop = true;
    if (m_reader.joinable()) m_reader.join();
    if (m_slaveKeep >= 0) ::close(m_slaveKeep);
    m_slaveKeep = -1;
    ::close(m_master);
    m_master = -1;
}

void PseudoTerminal::ReadLoop() {
    // Waits in poll, and wakes often enough to notice a stop. A reader that wakes late stamps a
    // byte late; the tests allow for that (PacingTolerance.h) rather than spin, which would take
    // a core from the port under test on a machine with two.
    constexpr int kWakeMs = 20;
    std::array<std::uint8_t, 256> buffer{};
    while (!m_stop) {
        pollfd watch{m_master, POLLIN, 0};
        if (::poll(&watch, 1, kWakeMs) <= 0) continue;
        if ((watch.revents & POLLIN) == 0) {
            // A hang-up with nothing to read stays ready: wait instead of spinning on it.
            std::this_thread::sleep_for(std::chrono::milliseconds(kWakeMs));
            continue;
        }
        const auto at = std::chrono::steady_clock::now();
        const ssize_t n = ::read(m_master, buffer.data(), buffer.size());
        if (n <= 0) continue;
        std::lock_guard lock(m_mutex);
        for (ssize_t i = 0; i < n; ++i)
            m_arrivals.push_back({at, buffer[static_cast<std::size_t>(i)]});
    }
}

}  // namespace vorn
