/*
 * Opens a serial device raw at 19200 baud and moves bytes over it without blocking in the calls
 * themselves. Writes record when they finished, and WritePaced spaces its bytes from that moment.
 * Read gathers bytes until it has enough, the time is up or the line ends.
 */
#include "LineClient.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace vorn::test {

LineClient::~LineClient() {
    Close();
}

bool LineClient::Open(const std::string& device) {
    Close();
    m_fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) return false;
    termios settings{};
    // A device that refuses terminal settings still counts as opened.
    if (tcgetattr(m_fd, &settings) == 0) {
        cfmakeraw(&settings);
        cfsetispeed(&settings, B19200);
        cfsetospeed(&settings, B19200);
        settings.c_cflag |= CLOCAL | CREAD;
        tcsetattr(m_fd, TCSANOW, &settings);
    }
    return true;
}

void LineClient::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool LineClient::WritePaced(const std::vector<std::uint8_t>& bytes,
                            std::chrono::milliseconds pause) {
    for (const std::uint8_t byte : bytes) {
        // The pause also separates the first byte from an earlier call's last write; only the very
        // first write goes out at once.
        if (m_lastWrite) std::this_thread::sleep_until(*m_lastWrite + pause);
        if (!WriteTogether({byte})) return false;
    }
    return true;
}

bool LineClient::WriteTogether(const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (m_fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        // The descriptor does not block, so a full buffer also ends here, perhaps with part of the
        // bytes sent.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    m_lastWrite = std::chrono::steady_clock::now();
    return m_fd >= 0;
}

std::vector<std::uint8_t> LineClient::Read(std::size_t count, std::chrono::milliseconds timeout) {
    std::vector<std::uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_fd >= 0 && bytes.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd wait{m_fd, POLLIN, 0};
        // A timeout or an interrupting signal goes back to the deadline check, which decides
        // whether to wait on.
        if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
        if (!(wait.revents & POLLIN)) break;  // a hang-up with nothing left to read
        std::uint8_t chunk[4096];
        const std::size_t want = std::min(sizeof chunk, count - bytes.size());
        const ssize_t n = ::read(m_fd, chunk, want);
        if (n < 0 && errno == EAGAIN) continue;
        if (n <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // May hold fewer bytes than asked for, so callers have to check the size.
    return bytes;
}

}  // namespace vorn::test
