#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fakes/FakeClock.h"
#include "link/BytePacer.h"
#include "seams/IPort.h"

namespace vorn {

// A port for window-level tests: opens as scripted, records what the tool does with it, and
// delivers received bytes when the test feeds them. Opening succeeds unless scripted otherwise
// (an empty device name always fails, as there is no such device).
//
// By default every byte handed to the pacer counts as written at once, and the pacer is idle
// unless the test holds it busy. After pace() the bytes go through the tool's BytePacer on
// a test clock instead: they are written as runPacer moves the clock, a close holds back the rest
// for the next open of the same device, and pacerIdle follows the pacer.
class FakePort : public IPort {
  public:
    struct LineCall {
        int baud;
        int dataBits;
        char parity;
        int stopBits;
        bool operator==(const LineCall&) const = default;
    };

    FakePort() = default;
    FakePort(const FakePort&) = delete;
    FakePort& operator=(const FakePort&) = delete;

    // Scripting. detail stands for the system's error text (shown for OpenFailure::Other).
    void failEveryOpen(OpenFailure failure, std::string detail = {});
    void failOpenOf(const std::string& device, OpenFailure failure, std::string detail = {});
    void allowOpens();
    void holdPacer(bool busy) { m_pacerBusy = busy; }
    void pace() { m_paced = true; }
    // Moves the clock on by span, writing each byte at the moment it falls due on the way.
    void runPacer(std::chrono::microseconds span);
    // Bytes arriving from the unit: queued for read() and announced with DataReceived, again
    // while some are left and the last notification read any, as the Qt port does. Nothing
    // arrives on a closed port, so the bytes are dropped then.
    void feed(std::span<const std::uint8_t> bytes);
    // Bytes that wait at the port without a notification (for raise(DataReceived) later).
    void queueInput(std::span<const std::uint8_t> bytes);
    // An event without data, e.g. LineError for a pulled cable.
    void raise(unsigned eventBits);

    // Records.
    const std::vector<std::string>& openedDevices() const { return m_opened; }
    const std::vector<LineCall>& lineCalls() const { return m_lineCalls; }
    int handshakingOffCalls() const { return m_handshakingOffCalls; }
    int closeCalls() const { return m_closeCalls; }
    // Every byte written, in order: handed to writePaced while open, or paced out after pace().
    const std::vector<std::uint8_t>& written() const { return m_written; }
    void clearWritten() { m_written.clear(); }
    std::size_t waitingInput() const { return m_input.size() - m_inputRead; }
    std::size_t readCalls() const { return m_readCalls; }

    // IPort.
    bool open(const std::string& device) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    OpenFailure openFailure() const override { return m_failure.failure; }
    std::string lastOpenFailure() const override;
    bool setLine(int baud, int dataBits, char parity, int stopBits) override;
    bool setHandshakingOff() override;
    int read(std::span<std::uint8_t> dst) override;
    void writePaced(std::span<const std::uint8_t> bytes) override;
    bool pacerIdle() const override;
    void dropUnsent() override { m_pacer.Drop(); }
    void setEventHandler(std::function<void(unsigned eventBits)> handler) override;

  private:
    struct ScriptedFailure {
        OpenFailure failure = OpenFailure::None;
        std::string detail;
    };

    bool m_open = false;
    bool m_pacerBusy = false;
    bool m_paced = false;
    FakeClock m_clock;
    BytePacer m_pacer{m_clock.source()};
    std::optional<ScriptedFailure> m_failEvery;
    std::map<std::string, ScriptedFailure> m_failDevice;
    ScriptedFailure m_failure;
    std::vector<std::string> m_opened;
    std::vector<LineCall> m_lineCalls;
    int m_handshakingOffCalls = 0;
    int m_closeCalls = 0;
    std::size_t m_readCalls = 0;
    std::vector<std::uint8_t> m_written;
    // What was received and not yet read: m_input from m_inputRead on. A flat buffer read from
    // the front, so feeding and reading cost a copy each (the stream fuzz target feeds every byte
    // of its inputs through here).
    std::vector<std::uint8_t> m_input;
    std::size_t m_inputRead = 0;
    std::function<void(unsigned)> m_handler;
};

}  // namespace vorn
