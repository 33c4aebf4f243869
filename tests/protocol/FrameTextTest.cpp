/*
 * Compares the text that frame_text gives for a frame with the exact wording expected. Commands
 * and responses go through tables of rows holding a code, a payload and a text, and a loop hands
 * code and payload to the formatter as separate arguments. Well-formed command payloads come
 * mostly from the builders in Frames.h, so byte order is settled there; malformed ones are typed
 * by hand. The hex form is checked separately, since it prints bytes without interpreting them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/FrameText.h"
#include "protocol/Frames.h"
#include "wire/Codes.h"

namespace vorn {
namespace {

// The payload excludes the code byte. The row owns its bytes, so builder results and literal lists
// can sit in one table.
struct FrameCase {
    std::uint8_t code;
    std::vector<std::uint8_t> payload;
    std::string text;
};

// Copies because the span views a builder's temporary array, which is gone once the full
// expression ends.
std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> from) {
    return {from.begin(), from.end()};
}

TEST(FrameText, CommandsInTheToolsWords) {
    // Values print as signed: the bytes of 0xFFFFFC18 read back as -1000. An address with a known
    // name gets it in parentheses, while 0x8074 stays bare. A known code with the wrong payload
    // length is described by its length instead of being parsed, so the one-byte register read
    // yields no address.
    const std::vector<FrameCase> cases = {
        {cmd::StartRequest, {}, "start request"},
        {cmd::IdlePoll, {}, "idle poll"},
        {cmd::ReadParameterMemory, {}, "read parameter memory"},
        {cmd::ReadTableMemory, {}, "read table memory"},
        {cmd::StoreConfiguration, {}, "store configuration"},
        {cmd::RegisterWrite, Bytes(BuildRegisterWrite(0x8074, 1000)),
         "register write 0x8074 = 1000"},
        {cmd::RegisterWrite, Bytes(BuildRegisterWrite(0x8064, static_cast<std::uint32_t>(-1000))),
         "register write 0x8064 = -1000"},
        {cmd::RegisterWrite, Bytes(BuildRegisterWrite(addr::CountClear, 1)),
         "register write 0x80FC (count clear) = 1"},
        {cmd::RegisterWrite, Bytes(BuildRegisterWrite(addr::GroupBase(3), 7)),
         "register write 0x8070 (CN3 group) = 7"},
        {cmd::RegisterRead, Bytes(BuildRegisterRead(addr::UnitIdentity)),
         "register read 0x8804 (unit identity)"},
        {cmd::BlockWrite, std::vector<std::uint8_t>(BlockWritePayloadLength, 0),
         "block write 0x0000, 1024 bytes"},
        {cmd::RegisterRead, {0x04}, "register read with 1 payload bytes (2 expected)"},
        {cmd::IdlePoll, {0x01}, "idle poll with 1 payload bytes (0 expected)"},
        {0x41, {0x01, 0x02}, "unknown command 0x41 with 2 payload bytes"},
    };
    for (const FrameCase& c : cases) {
        EXPECT_EQ(frame_text::Command(c.code, c.payload), c.text) << c.text;
    }
}

TEST(FrameText, BlockWriteNamesTheTableHalf) {
    // The data stays zero because the text depends on the address. The 1024 counts the data alone,
    // without the two address bytes ahead of it.
    std::array<std::uint8_t, BlockWriteDataSize> data{};
    EXPECT_EQ(frame_text::Command(cmd::BlockWrite, BuildBlockWrite(addr::TableHalf1, data)),
              "block write 0x9400 (table memory, second half), 1024 bytes");
}

TEST(FrameText, ResponsesInTheToolsWords) {
    // Counts 1234, -2, 0, 70000; CN1 and CN3 on.
    const std::vector<std::uint8_t> position = {0xD2, 0x04, 0x00, 0x00, 0xFE, 0xFF, 0xFF,
                                                0xFF, 0x00, 0x00, 0x00, 0x00, 0x70, 0x11,
                                                0x01, 0x00, 0x01, 0x00, 0x01, 0x00};
    // A count of 0xFFFF reads as finished, not as 65535. A known response with the wrong length
    // shows its code in decimal (172 is 0xAC), whereas an unknown code is shown in hex.
    const std::vector<FrameCase> cases = {
        {rsp::PositionReport, position,
         "position report CN1 1234 CN2 -2 CN3 0 CN4 70000, on CN1 CN3"},
        {rsp::PositionReport, std::vector<std::uint8_t>(20, 0),
         "position report CN1 0 CN2 0 CN3 0 CN4 0, on none"},
        {rsp::ProgressReport, {0x0C, 0x00}, "progress report 12"},
        {rsp::ProgressReport, {0xFF, 0xFF}, "progress report, finished"},
        {rsp::RegisterValue, {0x74, 0x80, 0xE8, 0x03, 0x00, 0x00}, "register value 0x8074 = 1000"},
        {rsp::RegisterValue,
         {0xFC, 0x80, 0x00, 0x00, 0x00, 0x00},
         "register value 0x80FC (count clear) = 0"},
        {rsp::Identification,
         {0x03, 0x02, 0x01, 0x00, 0x06, 0x05, 0x04, 0x00},
         "identification, OS version 0x010203, IP version 0x040506"},
        {rsp::MemoryBlock, std::vector<std::uint8_t>(2048, 0), "memory block, 2048 bytes"},
        {rsp::Unused161, std::vector<std::uint8_t>(2048, 0), "response 161, 2048 bytes"},
        {rsp::ProgressReport, {0x01}, "response 172 with 1 payload bytes (2 expected)"},
        {0x07, {}, "unknown response 0x07"},
    };
    for (const FrameCase& c : cases) {
        EXPECT_EQ(frame_text::Response(c.code, c.payload), c.text) << c.text;
    }
}

TEST(FrameText, HexIsTheCodeThenThePayload) {
    EXPECT_EQ(frame_text::Hex(cmd::IdlePoll, {}), "71");
    EXPECT_EQ(frame_text::Hex(cmd::RegisterWrite, BuildRegisterWrite(0x8074, 1000)),
              "73 74 80 E8 03 00 00");
    // 0x0A must keep its leading zero, and both bytes print in upper case.
    const std::vector<std::uint8_t> payload = {0x0A, 0xF0};
    EXPECT_EQ(frame_text::Hex(rsp::ProgressReport, payload), "AC 0A F0");
}

}  // namespace
}  // namespace vorn
