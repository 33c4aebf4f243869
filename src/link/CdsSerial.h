#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>

#include "link/CByteRing.h"
#include "link/FrameObserver.h"
#include "seams/IPort.h"
#include "wire/Codes.h"

namespace vorn {

// The frame transport: the port, a transmit ring from which queued command frames are paced out,
// and a receive ring from which whole response frames are cut by their code. Everything runs on
// the window thread. The owner routes the port's events here:
//   port.setEventHandler([&](unsigned bits) { serial.OnComEvent(bits); });
class CdsSerial {
  public:
    static constexpr int ReceiveCapacity = 3072;
    static constexpr int TransmitCapacity = 2048;
    static constexpr int SliceSize = 64;
    static constexpr int ReceiveReadSize = 2047;

    explicit CdsSerial(IPort& port);
    // Closes the port if it is open, as the window's end of life always has.
    ~CdsSerial();
    CdsSerial(const CdsSerial&) = delete;
    CdsSerial& operator=(const CdsSerial&) = delete;

    // The port itself. The rings are never emptied by these; the owner decides what a new
    // connect keeps (see DropReceived).
    bool Open(const std::string& device) { return m_port.open(device); }
    void Close() { m_port.close(); }
    // Forgets the rest of a slice not yet written, those bytes a close held back included.
    void DropUnsent() { m_port.dropUnsent(); }
    bool IsOpen() const { return m_port.isOpen(); }
    std::string LastOpenFailure() const { return m_port.lastOpenFailure(); }
    bool SetLine(int baud, int dataBits, char parity, int stopBits) {
        return m_port.setLine(baud, dataBits, parity, stopBits);
    }
    bool SetHandshakingOff() { return m_port.setHandshakingOff(); }

    // Queues the code byte and payload as one frame, whole or not at all.
    bool QueueCommand(std::uint8_t code, std::span<const std::uint8_t> payload);
    bool QueueCommand(std::uint8_t code, const std::uint8_t* payload, int length);

    // Hands up to 64 queued bytes to the paced writer once the previous slice has gone out, and
    // returns how many left the transmit ring (0 while the pacer is still busy). On a closed port
    // the taken bytes are lost but still counted, so bytes sent and progress keep their meaning.
    int SendSlice();
    // True while an earlier slice is still being written to the open port.
    bool SliceGoingOut() const { return m_port.isOpen() && !m_port.pacerIdle(); }

    // Removes the oldest complete response frame: its code into code, its payload (length by the
    // code) into the start of payload. False, removing nothing, while the frame is incomplete.
    bool CutFrame(std::uint8_t& code, std::span<std::uint8_t, rsp::MaxPayload> payload);

    // The port's notification: on DataReceived drains what waits (at most 2047 bytes, never
    // waiting) into the receive ring; bytes that do not fit are dropped. Other bits are ignored.
    void OnComEvent(unsigned eventBits);

    // Positions in the received stream: the bytes kept in the receive ring since construction,
    // and where the frame last cut began. They tell a frame that came before something was sent
    // from one that may answer it.
    std::uint64_t Received() const { return m_received; }
    std::uint64_t LastCutAt() const { return m_lastCutAt; }
    // Positions in the sent stream: the bytes queued since construction, and those slices have
    // taken from the transmit ring. A frame queued when Queued() stood at N has been handed to
    // the writer once Handed() reaches N, and cannot have been answered before.
    std::uint64_t Queued() const { return m_queued; }
    std::uint64_t Handed() const { return m_handed; }
    // Forgets what came in and was not yet cut; the stream positions go on from where they stood.
    void DropReceived();
    // Forgets the queued frames not yet begun, and keeps the rest of the one whose first bytes
    // were handed to the writer: a frame cut in half would leave the unit waiting for its tail,
    // and the unit would take the next run's first bytes for it.
    void DropFramesNotBegun();
    // Forgets everything queued and not yet handed to the writer, the tail of a frame begun
    // included: at a lost link or a new connect, where the unit may have been reset and would
    // take such a tail for frames of its own.
    void DropQueued();

    // The frame log's tap, none by default; the observer outlives the transport or is unset first.
    void SetFrameObserver(IFrameObserver* observer) { m_observer = observer; }

    CByteRing& ReceiveRing() { return m_receive; }
    const CByteRing& ReceiveRing() const { return m_receive; }
    CByteRing& TransmitRing() { return m_transmit; }
    const CByteRing& TransmitRing() const { return m_transmit; }

  private:
    IPort& m_port;
    CByteRing m_receive;
    CByteRing m_transmit;
    IFrameObserver* m_observer = nullptr;
    std::uint64_t m_received = 0;
    std::uint64_t m_lastCutAt = 0;
    std::uint64_t m_queued = 0;
    std::uint64_t m_handed = 0;
    // Where each frame still in the transmit ring ends in the sent stream, and where the first
    // of them begins.
    std::deque<std::uint64_t> m_frameEnds;
    std::uint64_t m_frontStart = 0;
};

}  // namespace vorn
