#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace vorn {

// Why an open of the port failed, in the classes an operator can act on.
enum class OpenFailure {
    None,              // the last open succeeded
    NoDevice,          // no such device, or no device for the port number
    PermissionDenied,  // the device exists but the user may not open it
    InUse,             // another program (or another copy of the tool) holds it
    Other,             // anything else; the system's own error text tells more
};

// The one text for each open failure of device, with the usual remedy, for a passive display
// (never a box). detail is the system's error text, shown for Other; None has no text.
inline std::string OpenFailureText(OpenFailure failure, const std::string& device,
                                   const std::string& detail) {
    switch (failure) {
        case OpenFailure::None:
            return "";
        case OpenFailure::NoDevice:
            if (device.empty()) return "No device for this port number: choose another port";
            return "No device " + device +
                   ": plug in the unit's USB adapter or choose another port";
        case OpenFailure::PermissionDenied:
            return "Permission denied on " + device +
                   ": add your user to the dialout group (sudo usermod -aG dialout $USER) and log "
                   "in again";
        case OpenFailure::InUse:
            return device + " is in use by another program (or another copy of this tool): " +
                   "close it and connect again";
        case OpenFailure::Other:
            break;
    }
    return "Cannot open " + device + " (" + detail + "): check that it is a serial port";
}

// The serial port as the transport needs it. Implementations: QtSerialPort (QSerialPort and a
// pacer on the event loop) and FakePort for tests.
class IPort {
  public:
    // Event bits of the data-arrived notification. DataReceived fills the receive ring;
    // DeviceGone (the device went away, e.g. a USB adapter pulled out: the port is dead though
    // still open) loses the link at once; the line errors are ignored.
    static constexpr unsigned DataReceived = 0x0001;
    static constexpr unsigned Break = 0x0040;
    static constexpr unsigned LineError = 0x0080;
    static constexpr unsigned DeviceGone = 0x0100;

    virtual ~IPort() = default;

    // Exclusive open by device name; false leaves the port closed and openFailure() set.
    virtual bool open(const std::string& device) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Why the last open failed (None after a successful one), and its OpenFailureText.
    virtual OpenFailure openFailure() const = 0;
    virtual std::string lastOpenFailure() const = 0;

    // Line settings: 19200 8N1; handshaking off drops flow control and DTR/RTS. Modem-line
    // calls fail on pseudo-terminals, so callers ignore both results.
    virtual bool setLine(int baud, int dataBits, char parity, int stopBits) = 0;
    virtual bool setHandshakingOff() = 0;

    // Copies up to dst.size() waiting bytes and returns at once; 0 when nothing waits or on error.
    virtual int read(std::span<std::uint8_t> dst) = 0;

    // The paced writer: bytes leave in the order given, one at a time, at least 10 ms apart,
    // without blocking the caller. pacerIdle() is true once every byte handed over has gone, and
    // while the port is closed. Bytes handed over to a closed port are lost. A close holds back
    // the bytes not yet written; the next open of the same device sends them first, another
    // device or a failed open drops them (so a slice is sent whole, as a blocking writer would).
    virtual void writePaced(std::span<const std::uint8_t> bytes) = 0;
    virtual bool pacerIdle() const = 0;
    // Forgets the bytes handed over and not yet written, those a close held back included: for
    // a close after the link was lost, when the unit may have been reset by the next open and
    // the tail of a frame would be taken for a new one.
    virtual void dropUnsent() = 0;

    // Called on the window thread for every port event, with the event bits.
    virtual void setEventHandler(std::function<void(unsigned eventBits)> handler) = 0;
};

}  // namespace vorn
