#pragma once

#include <cstdint>

// The wire vocabulary shared by the tool, vorn-sim and the tests: command letters, response
// codes with their fixed payload lengths, and the unit addresses the tool uses.
namespace vorn {

namespace cmd {
inline constexpr std::uint8_t ReadTableMemory = 102;      // 'f'
inline constexpr std::uint8_t RegisterRead = 109;         // 'm'
inline constexpr std::uint8_t StartRequest = 112;         // 'p'
inline constexpr std::uint8_t IdlePoll = 113;             // 'q'
inline constexpr std::uint8_t ReadParameterMemory = 114;  // 'r'
inline constexpr std::uint8_t RegisterWrite = 115;        // 's'
inline constexpr std::uint8_t StoreConfiguration = 118;   // 'v'
inline constexpr std::uint8_t BlockWrite = 120;           // 'x'
}  // namespace cmd

namespace rsp {
inline constexpr std::uint8_t PositionReport = 112;
inline constexpr std::uint8_t Unused161 = 161;
inline constexpr std::uint8_t MemoryBlock = 165;
inline constexpr std::uint8_t ProgressReport = 172;
inline constexpr std::uint8_t RegisterValue = 174;
inline constexpr std::uint8_t Identification = 255;

inline constexpr int PositionReportLength = 20;
inline constexpr int MemoryBlockLength = 2048;
inline constexpr int ProgressReportLength = 2;
inline constexpr int RegisterValueLength = 6;
inline constexpr int IdentificationLength = 8;
inline constexpr int MaxPayload = 2048;

inline constexpr std::uint16_t ProgressFinished = 0xFFFF;

// Payload bytes that follow a response code; 0 for a byte that is no response code.
constexpr int PayloadLength(std::uint8_t code) {
    switch (code) {
        case PositionReport:
            return PositionReportLength;
        case Unused161:
            return MemoryBlockLength;
        case MemoryBlock:
            return MemoryBlockLength;
        case ProgressReport:
            return ProgressReportLength;
        case RegisterValue:
            return RegisterValueLength;
        case Identification:
            return IdentificationLength;
        default:
            return 0;
    }
}
}  // namespace rsp

namespace addr {
inline constexpr std::uint16_t ConnectorFlags = 0x8000;
inline constexpr std::uint16_t UnitConfiguration = 0x8004;
inline constexpr std::uint16_t OsVersion = 0x8008;
inline constexpr std::uint16_t CompensationWords = 0x800C;
inline constexpr std::uint16_t HomeMethods = 0x8010;
inline constexpr std::uint16_t UpdateNow = 0x80F4;
inline constexpr std::uint16_t UpdateAtOrigin = 0x80F8;
inline constexpr std::uint16_t CountClear = 0x80FC;
inline constexpr std::uint16_t UnitIdentity = 0x8804;
inline constexpr std::uint16_t ParameterBase = 0x8000;
inline constexpr std::uint16_t ParameterEnd = 0x8400;  // one past the last parameter byte
inline constexpr std::uint16_t TableHalf0 = 0x9000;
inline constexpr std::uint16_t TableHalf1 = 0x9400;

// Group base of the output connectors CN2..CN4 and rotary base of CN1..CN2.
constexpr std::uint16_t GroupBase(int connector) {
    return static_cast<std::uint16_t>(0x8040 + 0x30 * (connector - 2));
}
constexpr std::uint16_t RotaryBase(int connector) {
    return static_cast<std::uint16_t>(0x8030 + 0x30 * (connector - 1));
}
}  // namespace addr

inline constexpr int ParameterBlockSize = 1024;
inline constexpr int MemoryImageSize = 2048;
inline constexpr int BlockWriteDataSize = 1024;
// The table memory at 0x9000..0x97FF: 1024 words, CN1's entry in the first byte, CN2's in the
// second; written in two block writes, read back whole.
inline constexpr int TableMemorySize = 2048;
inline constexpr int TableWordCount = TableMemorySize / 2;

}  // namespace vorn
