/*
 * Simulates a serial port in memory: received bytes wait in m_input until read takes them, and
 * sent bytes reach m_written, either directly or through m_pacer. Bytes fed or written while the
 * port is closed are dropped, but calls are still counted. Once pacing is on, only runPacer moves
 * the clock and writes bytes, so a test must call it to see output.
 */
#include "fakes/FakePort.h"

#include <algorithm>

namespace vorn {

void FakePort::failEveryOpen(OpenFailure failure, std::string detail) {
    m_failEvery = ScriptedFailure{failure, std::move(detail)};
}

void FakePort::failOpenOf(const std::string& device, OpenFailure failure, std::string detail) {
    m_failDevice[device] = ScriptedFailure{failure, std::move(detail)};
}

void FakePort::allowOpens() {
    m_failEvery.reset();
    m_failDevice.clear();
}

void FakePort::feed(std::span<const std::uint8_t> bytes) {
    if (!m_open) return;
    queueInput(bytes);
    std::size_t before = 0;
    do {
        // If the handler reads 4 of 10 bytes, 6 are left and it is called again. One that reads
        // nothing ends the loop, which would otherwise never finish, and the open check covers a
        // handler that closes the port.
        before = waitingInput();
        if (m_handler) m_handler(DataReceived);
    } while (m_open && waitingInput() != 0 && waitingInput() < before);
}

void FakePort::queueInput(std::span<const std::uint8_t> bytes) {
    if (!m_open) return;
    // Read bytes are dropped only when new ones come, so a read stays a copy.
    m_input.erase(m_input.begin(), m_input.begin() + static_cast<std::ptrdiff_t>(m_inputRead));
    m_inputRead = 0;
    m_input.insert(m_input.end(), bytes.begin(), bytes.end());
}

void FakePort::raise(unsigned eventBits) {
    if (m_handler) m_handler(eventBits);
}

bool FakePort::open(const std::string& device) {
    // Like the real port: reopening replaces the open device.
    if (m_open) close();
    m_opened.push_back(device);
    // As the real port: held-back bytes belong to their device, and a failed open drops them.
    m_pacer.BindTo(device);
    m_failure = {};
    // The order decides which failure wins: an empty name first, then the script for this device,
    // then the one for every open.
    if (device.empty()) {
        m_failure.failure = OpenFailure::NoDevice;
    } else if (const auto it = m_failDevice.find(device); it != m_failDevice.end()) {
        m_failure = it->second;
    } else if (m_failEvery) {
        m_failure = *m_failEvery;
    }
    if (m_failure.failure != OpenFailure::None) {
        m_pacer.Drop();
        return false;
    }
    m_open = true;
    return true;
}

std::string FakePort::lastOpenFailure() const {
    return OpenFailureText(m_failure.failure, m_opened.empty() ? "" : m_opened.back(),
                           m_failure.detail);
}

void FakePort::close() {
    // Also counts closes of a port that is already closed, and the one open() makes when it
    // replaces a device.
    ++m_closeCalls;
    m_open = false;
    // A closed port forgets what it had received and what it had still to send.
    m_input.clear();
    m_inputRead = 0;
}

bool FakePort::setLine(int baud, int dataBits, char parity, int stopBits) {
    // Recorded even on a closed port, where the result is false.
    m_lineCalls.push_back({baud, dataBits, parity, stopBits});
    return m_open;
}

bool FakePort::setHandshakingOff() {
    ++m_handshakingOffCalls;
    return m_open;
}

int FakePort::read(std::span<std::uint8_t> dst) {
    ++m_readCalls;
    if (!m_open) return 0;
    // Never blocks: room for 8 with 3 waiting gives 3, and nothing waiting gives 0.
    const auto n = std::min(dst.size(), waitingInput());
    std::copy_n(m_input.begin() + static_cast<std::ptrdiff_t>(m_inputRead), n, dst.begin());
    m_inputRead += n;
    return static_cast<int>(n);
}

void FakePort::writePaced(std::span<const std::uint8_t> bytes) {
    if (!m_open) return;
    if (m_paced) {
        m_pacer.Hand(bytes);
    } else {
        m_written.insert(m_written.end(), bytes.begin(), bytes.end());
    }
}

bool FakePort::pacerIdle() const {
    // With pacing on, a closed port counts as idle even if bytes are held back, and holdPacer has
    // no effect.
    if (m_paced) return !m_open || m_pacer.Empty();
    return !m_pacerBusy;
}

void FakePort::runPacer(std::chrono::microseconds span) {
    const auto end = m_clock.now() + span;
    for (;;) {
        if (!m_open) break;
        // Whatever is due now is written before the clock moves.
        if (const auto byte = m_pacer.DueByte()) {
            m_written.push_back(*byte);
            m_pacer.Wrote();
            continue;
        }
        const auto wait = m_pacer.UntilDue();
        // Stops when nothing is queued or the next byte falls after the end. With 300 microseconds
        // left, a wait of 300 is still taken and one of 400 is not.
        if (!wait || m_clock.now() + *wait > end) break;
        m_clock.advance(*wait);
    }
    // Uses up the rest of the span, so the clock moves by exactly span even when nothing was
    // written.
    m_clock.advance(end - m_clock.now());
}

void FakePort::setEventHandler(std::function<void(unsigned eventBits)> handler) {
    m_handler = std::move(handler);
}

}  // namespace vorn
