#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/FrameText.h"
#include "protocol/Frames.h"
#include "wire/Codes.h"

// The frame log names every register the tool addresses by name, and says what is wrong with a
// frame of the wrong length rather than decoding bytes that are not there. The addresses are the
// unit's register map written out, not the codec's constants, so a wrong constant shows.
namespace vorn {
namespace {

TEST(FrameTextNames, EveryNamedRegisterAndNoOther) {
    const std::vector<std::pair<std::uint16_t, std::string>> names = {
        {0x8000, "connector flags"},
        {0x8004, "unit configuration"},
        {0x8008, "OS version"},
        {0x800C, "compensation words"},
        {0x8010, "home methods"},
        {0x80F4, "update now"},
        {0x80F8, "update at origin"},
        {0x80FC, "count clear"},
        {0x8804, "unit identity"},
        {0x9000, "table memory, first half"},
        {0x9400, "table memory, second half"},
        {0x8030, "CN1 rotary"},
        {0x8060, "CN2 rotary"},
        {0x8040, "CN2 group"},
        {0x8070, "CN3 group"},
        {0x80A0, "CN4 group"},
        // Neighbours of the group and rotary bases have no name of their own.
        {0x8090, ""},
        {0x80D0, ""},
        {0x8064, ""},
        {0x8074, ""},
    };
    for (const auto& [address, name] : names) {
        EXPECT_EQ(frame_text::RegisterName(address), name) << std::hex << address;
    }
}

TEST(FrameTextNames, AWriteOrBlockOfTheWrongLengthIsNamedNotDecoded) {
    const std::vector<std::uint8_t> shortWrite = {0x74, 0x80, 0xE8};
    EXPECT_EQ(frame_text::Command(cmd::RegisterWrite, shortWrite),
              "register write with 3 payload bytes (6 expected)");
    const std::vector<std::uint8_t> shortBlock(100, 0);
    EXPECT_EQ(frame_text::Command(cmd::BlockWrite, shortBlock),
              "block write with 100 payload bytes (1026 expected)");
}

TEST(FrameTextNames, AResponseOfTheWrongLengthIsNamedNotDecoded) {
    const std::vector<std::pair<std::uint8_t, std::string>> cases = {
        {rsp::PositionReport, "response 112 with 3 payload bytes (20 expected)"},
        {rsp::RegisterValue, "response 174 with 3 payload bytes (6 expected)"},
        {rsp::Identification, "response 255 with 3 payload bytes (8 expected)"},
        {rsp::MemoryBlock, "response 165 with 3 payload bytes (2048 expected)"},
        {rsp::Unused161, "response 161 with 3 payload bytes (2048 expected)"},
    };
    const std::vector<std::uint8_t> three = {0x01, 0x02, 0x03};
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(frame_text::Response(code, three), text);
    }
}

}  // namespace
}  // namespace vorn
