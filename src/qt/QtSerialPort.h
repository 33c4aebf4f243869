#pragma once

#include <QSerialPort>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "link/BytePacer.h"
#include "link/PortErrorMeaning.h"
#include "qt/QtWakes.h"
#include "seams/IPort.h"

namespace vorn {

// IPort on QSerialPort, living on the window thread. QSerialPort opens the device exclusively
// (TIOCEXCL plus a lock file, so a second opener of the same device is refused, root included).
// Received data is announced with DataReceived once a position report's time on the line has
// passed since its first byte, or since the last byte written, whose answer it is, all that came
// in by then at once. The gathering ends on the clock's 20 ms marks, where the window's 20 ms
// ticks fall, and the thread's one timer (qt/QtWakes.h) serves both in one wake-up. A port error
// that means the device went away (link/PortErrorMeaning.h) is announced once per open with
// DeviceGone, after QSerialPort has finished with the error; any other is announced with
// LineError. The port is left open for the tool to close.
//
// The pacer writes one byte per turn of a precise timer on the event loop and never sleeps; when
// and which byte is BytePacer's decision, on the steady clock.
class QtSerialPort : public IPort, private QtWakes::Client {
  public:
    // The reason for a refused open, from what the port found out: whether the device exists,
    // whether access() refused it with EACCES, and QSerialPort's error.
    static OpenFailure ClassifyOpenFailure(bool deviceExists, bool accessDenied,
                                           QSerialPort::SerialPortError error);
    // QSerialPort's error on an open port in the tool's classes.
    static PortError PortErrorOf(QSerialPort::SerialPortError error);

    QtSerialPort();
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    bool open(const std::string& device) override;
    void close() override;
    bool isOpen() const override;
    OpenFailure openFailure() const override { return m_failure; }
    std::string lastOpenFailure() const override;
    bool setLine(int baud, int dataBits, char parity, int stopBits) override;
    bool setHandshakingOff() override;
    int read(std::span<std::uint8_t> dst) override;
    void writePaced(std::span<const std::uint8_t> bytes) override;
    bool pacerIdle() const override { return !m_port.isOpen() || m_pacer.Empty(); }
    void dropUnsent() override;
    // The frame log's gaps: told of each byte the pacer writes.
    void setWriteObserver(BytePacer::WriteObserver observer) {
        m_pacer.SetWriteObserver(std::move(observer));
    }
    void setEventHandler(std::function<void(unsigned eventBits)> handler) override;

  private:
    std::optional<QtWakes::TimePoint> NextWake() const override { return m_gatherEnds; }
    void TakeDue(QtWakes::TimePoint now) override;
    void ServeTaken() override;
    void OnReadyRead();
    void Gather();
    void OnGathered();
    void Announce();
    void OnError(QSerialPort::SerialPortError error);
    void ArmPacer();
    void OnPacerTick();
    void RefuseOpen(OpenFailure failure, std::string detail);

    QSerialPort m_port;
    QTimer m_pacerTimer;
    BytePacer m_pacer{[] { return std::chrono::steady_clock::now(); }};
    std::function<void(unsigned)> m_handler;
    OpenFailure m_failure = OpenFailure::None;
    std::string m_failureDetail;
    std::string m_device;
    // Errors raised while the tool itself opens or configures the port (modem lines on a
    // pseudo-terminal, a refused open) are results of those calls, not line events.
    bool m_configuring = false;
    bool m_renotifyPending = false;
    bool m_gathering = false;
    // When the gathering under way ends, and whether its end has been taken to be served.
    std::optional<QtWakes::TimePoint> m_gatherEnds;
    bool m_gatherTaken = false;
    // Which open a queued DeviceGone belongs to, and whether this open has had its one.
    std::uint64_t m_opens = 0;
    bool m_goneAnnounced = false;
};

}  // namespace vorn
