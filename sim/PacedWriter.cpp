#include "PacedWriter.h"

#include <unistd.h>

#include <cerrno>

namespace vorn::sim {

PacedWriter::PacedWriter(ISimEvents& events) : m_events(events), m_thread([this] { Run(); }) {}

PacedWriter::~PacedWriter() {
    Stop();
}

void PacedWriter::Attach(int fd) {
    std::lock_guard lock(m_mutex);
    m_fd = fd;
    ++m_generation;
    m_queue.clear();
}

void PacedWriter::Send(std::vector<WireFrame> frames) {
    if (frames.empty()) return;
    {
        std::lock_guard lock(m_mutex);
        if (m_fd < 0) return;  // nobody on the line: the answers go nowhere
        for (auto& frame : frames) m_queue.push_back(std::move(frame));
    }
    m_wake.notify_one();
}

void PacedWriter::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
}

std::uint64_t PacedWriter::Overflowed() const {
    std::lock_guard lock(m_mutex);
    return m_overflowed;
}

void PacedWriter::Run() {
    auto due = std::chrono::steady_clock::now();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop) return;
        WireFrame frame = std::move(m_queue.front());
        m_queue.pop_front();
        const std::uint64_t generation = m_generation;
        // An idle line starts the next byte now; a busy one keeps its rhythm without drift.
        due = std::max(due, std::chrono::steady_clock::now());
        bool complete = true;
        for (const std::uint8_t byte : frame.bytes) {
            lock.unlock();
            std::this_thread::sleep_until(due);
            lock.lock();
            if (m_stop) return;
            if (m_generation != generation || m_fd < 0) {
                complete = false;
                break;
            }
            // A full receive buffer on the tool's side loses the byte, as an overrun would.
            if (::write(m_fd, &byte, 1) != 1 && errno == EAGAIN) ++m_overflowed;
            due += kByteTime;
        }
        if (complete) {
            lock.unlock();
            m_events.FrameSent(frame.code, frame.payloadLength);
            lock.lock();
        }
    }
}

}  // namespace vorn::sim
