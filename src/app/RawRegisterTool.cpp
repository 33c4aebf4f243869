/*
 * Turns the address and value fields into register frames for the serial queue and picks the
 * matching answer out of the responses. Read and Write note one pending address before they queue;
 * CheckRawRead compares later responses with it and clears it once the value is listed. The fixed
 * sequences queue writes without touching that pending state. Attach must come before whatever
 * reads the fields or fills the list, since the controls pointer starts null.
 */
#include "app/RawRegisterTool.h"

#include <array>
#include <cstdio>
#include <string>

#include "app/MainWindowIds.h"
#include "config/ParameterBlock.h"
#include "protocol/HexEntry.h"
#include "wire/Codes.h"

namespace vorn {
namespace {

// Prints the lowest byte first, two hex digits each: 0x030201 after "OS : " gives "OS : 010203".
// Bits above the low 24 are not shown.
std::string VersionText(const char* prefix, int version) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%s%02x%02x%02x", prefix, version & 0xFF,
                  (version >> 8) & 0xFF, (version >> 16) & 0xFF);
    return text.data();
}

}  // namespace

RawRegisterTool::RawRegisterTool(CdsSerial& serial, ChannelModel& model, IDialogs& dialogs)
    : m_serial(serial), m_model(model), m_dialogs(dialogs) {}

std::optional<std::uint32_t> RawRegisterTool::ParseHex(std::string_view text) {
    const auto read = ReadHexEntry(text);
    if (!read) return std::nullopt;
    return read->value;
}

// Holds one address at a time, so a second READ or WRITE replaces one still waiting. It is split
// as responses carry it: 0x83FC becomes low 0xFC and high 0x83.
void RawRegisterTool::SetPending(std::uint16_t address) {
    m_pending = true;
    m_pendingLow = static_cast<std::uint8_t>(address & 0xFF);
    m_pendingHigh = static_cast<std::uint8_t>(address >> 8);
}

void RawRegisterTool::QueueWrite(std::uint16_t address, std::uint32_t value) {
    m_serial.QueueCommand(cmd::RegisterWrite, BuildRegisterWrite(address, value));
}

std::optional<std::uint16_t> RawRegisterTool::ParseAddress(std::string_view text) {
    const auto address = ParseHex(text);
    // A unit address has 16 bits; a longer one would reach the unit as its low half.
    if (!address || *address > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(*address);
}

void RawRegisterTool::Read() {
    const auto address = ParseAddress(m_controls->text(main_ids::EditAddress));
    // An unusable address leaves an earlier pending request as it was.
    if (!address) return;
    SetPending(*address);
    m_serial.QueueCommand(cmd::RegisterRead, BuildRegisterRead(*address));
}

void RawRegisterTool::Write() {
    const auto address = ParseAddress(m_controls->text(main_ids::EditAddress));
    const auto value = ParseHex(m_controls->text(main_ids::EditValue));
    // Both fields must parse before anything changes, so neither the pending address nor the
    // parameter block is touched by half an entry.
    if (!address || !value) return;
    SetPending(*address);
    // Only where all four bytes fall inside the block; the command registers too.
    SetBlockRegister(m_model.parameterBlock, *address, *value);
    QueueWrite(*address, *value);
}

void RawRegisterTool::ClearList() {
    // Runs from the last line down, because deleting a line moves up those below it; the indexes
    // still to come stay valid.
    for (int i = m_controls->lineCount(main_ids::ListResults) - 1; i >= 0; --i) {
        m_controls->deleteLine(main_ids::ListResults, i);
    }
}

void RawRegisterTool::ListVersions() {
    m_controls->addLine(main_ids::ListResults, VersionText("OS : ", m_model.osVersion));
    m_controls->addLine(main_ids::ListResults, VersionText("IP : ", m_model.ipVersion));
}

void RawRegisterTool::ShowFirmwareVersion() {
    m_dialogs.messageBox(VersionText("OS : ", m_model.osVersion), BoxButtons::Ok);
}

void RawRegisterTool::CountClear() {
    QueueWrite(addr::CountClear, 0);
    QueueWrite(addr::UpdateAtOrigin, 0);
}

void RawRegisterTool::TestSequence1() {
    QueueWrite(addr::HomeMethods, 0);
    QueueWrite(addr::ConnectorFlags, 0x84);
}

void RawRegisterTool::TestSequence2() {
    // The unit's short pause after the count clear is left out: the frames leave 10 ms a byte.
    QueueWrite(addr::ConnectorFlags, 0);
    QueueWrite(addr::CountClear, 0);
    // Numerators of CN3 and CN4.
    QueueWrite(static_cast<std::uint16_t>(addr::GroupBase(3) + 4), 100);
    QueueWrite(static_cast<std::uint16_t>(addr::GroupBase(4) + 4), 100);
    QueueWrite(addr::UpdateAtOrigin, 0);
    QueueWrite(addr::ConnectorFlags, 0x84);
}

bool RawRegisterTool::CheckRawRead(const RegisterValue& response) {
    // The address alone decides, so a response to someone else's request for the same register
    // also ends the wait.
    if (!m_pending || response.lo != m_pendingLow || response.hi != m_pendingHigh) return false;
    std::array<char, 16> hex{};
    std::snprintf(hex.data(), hex.size(), "0x%x", static_cast<unsigned>(response.value));
    m_controls->addLine(main_ids::ListResults, std::to_string(response.signedValue()));
    m_controls->addLine(main_ids::ListResults, hex.data());
    // Cleared after one match, so later responses from this address are not listed again.
    m_pending = false;
    return true;
}

}  // namespace vorn
