#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "config/ChannelModel.h"
#include "link/CdsSerial.h"
#include "protocol/Frames.h"
#include "seams/IControls.h"
#include "seams/IDialogs.h"

namespace vorn {

// The service area of the main window: READ and WRITE of any register by its hexadecimal
// address, the result list, the firmware versions, Count Clear and the two fixed test
// sequences. The window checks connected and busy before calling; these only act.
class RawRegisterTool {
  public:
    RawRegisterTool(CdsSerial& serial, ChannelModel& model, IDialogs& dialogs);

    void Attach(IControls& controls) { m_controls = &controls; }

    // The number a field starts with, read as ReadHexEntry (protocol/HexEntry.h) reads it.
    static std::optional<std::uint32_t> ParseHex(std::string_view text);
    // ParseHex for the address field: nullopt also for a number above 0xFFFF, so READ and WRITE
    // send nothing rather than the address's low half.
    static std::optional<std::uint16_t> ParseAddress(std::string_view text);

    void Read();
    // Also keeps the parameter block in step for 0x8000..0x83FC, so a saved configuration
    // holds what was written by hand.
    void Write();
    void ClearList();
    void ListVersions();
    void ShowFirmwareVersion();
    void CountClear();
    void TestSequence1();
    void TestSequence2();

    // Run for every register value response before it is decoded: a pending READ or WRITE of
    // the same address lists the value as signed decimal, then as hexadecimal. True if listed.
    bool CheckRawRead(const RegisterValue& response);
    bool ReadPending() const { return m_pending; }

  private:
    void QueueWrite(std::uint16_t address, std::uint32_t value);
    void SetPending(std::uint16_t address);

    CdsSerial& m_serial;
    ChannelModel& m_model;
    IDialogs& m_dialogs;
    IControls* m_controls = nullptr;
    bool m_pending = false;
    std::uint8_t m_pendingLow = 0;
    std::uint8_t m_pendingHigh = 0;
};

}  // namespace vorn
