/*
 * Pins the byte layout of frames in both directions. Outgoing payloads from the builders are
 * joined with their command code and compared byte for byte; incoming payloads are typed as raw
 * bytes, parsed, and compared field by field. Multi-byte fields are little-endian throughout. The
 * expected bytes are literals, so a builder and a parser that were wrong in the same way would
 * still fail here.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "protocol/Frames.h"

namespace vorn {
namespace {

// Puts the code in front of the payload, as the frame is sent. N is deduced from the builder's
// return type, so the payload length is the builder's own.
template <std::size_t N>
std::vector<std::uint8_t> Wire(std::uint8_t code, const std::array<std::uint8_t, N>& payload) {
    std::vector<std::uint8_t> wire{code};
    wire.insert(wire.end(), payload.begin(), payload.end());
    return wire;
}

TEST(Frames, RegisterWriteAndReadAreByteExact) {
    // Both fields go low byte first: 0x80FC becomes FC 80, and 0x12345678 becomes 78 56 34 12.
    EXPECT_EQ(Wire(cmd::RegisterWrite, BuildRegisterWrite(0x80FC, 0x12345678)),
              (std::vector<std::uint8_t>{0x73, 0xFC, 0x80, 0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(Wire(cmd::RegisterRead, BuildRegisterRead(0x8804)),
              (std::vector<std::uint8_t>{0x6D, 0x04, 0x88}));
    // Negative values go out as their two's complement bytes.
    EXPECT_EQ(
        Wire(cmd::RegisterWrite, BuildRegisterWrite(0x8064, static_cast<std::uint32_t>(-1000))),
        (std::vector<std::uint8_t>{0x73, 0x64, 0x80, 0x18, 0xFC, 0xFF, 0xFF}));
}

TEST(Frames, BlockWriteCarriesAddressThenTheWholeBlock) {
    std::array<std::uint8_t, BlockWriteDataSize> data{};
    // Multiplying by 7 gives 256 different bytes before the pattern repeats, so a block shifted by
    // a few bytes would not compare equal.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const std::vector<std::uint8_t> wire = Wire(cmd::BlockWrite, BuildBlockWrite(0x9400, data));
    // One code byte, two address bytes and 1024 data bytes. This must be an ASSERT: the indexing
    // and the comparison below would run past the end of a shorter frame.
    ASSERT_EQ(wire.size(), 1027u);
    EXPECT_EQ(wire[0], 0x78);
    EXPECT_EQ(wire[1], 0x00);
    EXPECT_EQ(wire[2], 0x94);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), wire.begin() + 3));
}

TEST(Frames, PayloadlessCommandsAreTheirLetters) {
    EXPECT_EQ(cmd::IdlePoll, 0x71);
    EXPECT_EQ(cmd::StartRequest, 0x70);
    EXPECT_EQ(cmd::ReadParameterMemory, 'r');
    EXPECT_EQ(cmd::ReadTableMemory, 'f');
    EXPECT_EQ(cmd::StoreConfiguration, 'v');
}

TEST(Frames, ProgressCountIsLittleEndianAndOnlyFFFFFinishes) {
    // The low byte alone matches the finished marker, but 0x03FF is 1023, an ordinary count. Both
    // bytes have to be compared.
    const std::array<std::uint8_t, 2> partial{0xFF, 0x03};
    const std::array<std::uint8_t, 2> done{0xFF, 0xFF};
    EXPECT_EQ(ParseProgressCount(partial), 1023);
    EXPECT_NE(ParseProgressCount(partial), rsp::ProgressFinished);
    EXPECT_EQ(ParseProgressCount(done), rsp::ProgressFinished);
}

TEST(Frames, PositionReportCountsAreSignedAndFlagsStayMasked) {
    std::array<std::uint8_t, rsp::PositionReportLength> p{};
    p[0] = 0x10;                                           // CN1 16
    p[4] = 0xFE, p[5] = 0xFF, p[6] = 0xFF, p[7] = 0xFF;    // CN2 -2
    p[8] = 0x00, p[9] = 0x00, p[10] = 0x00, p[11] = 0x80;  // CN3 most negative
    p[12] = 0x78, p[13] = 0x56, p[14] = 0x34, p[15] = 0x12;
    p[17] = 0x01;  // only bit 8: CN2 on
    PositionReport report = ParsePositionReport(p);
    EXPECT_EQ(report.counts, (std::array<std::int32_t, 4>{16, -2, INT32_MIN, 0x12345678}));
    // A flag keeps its bit position in the 32-bit word, so CN2 on is 0x100 and not 1. Code using
    // onFlags has to test for nonzero.
    EXPECT_EQ(report.onFlags, (std::array<int, 4>{0, 0x100, 0, 0}));

    p[16] = p[17] = p[18] = p[19] = 0xFF;  // the bits between the flags are ignored
    report = ParsePositionReport(p);
    EXPECT_EQ(report.onFlags, (std::array<int, 4>{0x1, 0x100, 0x10000, 0x1000000}));
}

TEST(Frames, RegisterValueKeepsAddressBytesAndValue) {
    const std::array<std::uint8_t, 6> p{0x54, 0x80, 0x64, 0x00, 0x00, 0xFF};
    const RegisterValue v = ParseRegisterValue(p);
    EXPECT_EQ(v.lo, 0x54);
    EXPECT_EQ(v.hi, 0x80);
    EXPECT_EQ(v.address, 0x8054);
    // The top byte 0xFF makes the same four bytes 4278190180 unsigned and -16777116 signed, so the
    // two views must be kept apart.
    EXPECT_EQ(v.value, 0xFF000064u);
    EXPECT_EQ(v.signedValue(), static_cast<std::int32_t>(0xFF000064u));
}

TEST(Frames, IdentificationTakesThreeBytesOfEachVersion) {
    // Bytes 3 and 7 are set here to show they do not reach the versions.
    const std::array<std::uint8_t, 8> p{0x56, 0x34, 0x12, 0xEE, 0x03, 0x02, 0x01, 0xEE};
    // The lowest byte comes first: 56 34 12 gives 0x123456.
    const Identification id = ParseIdentification(p);
    EXPECT_EQ(id.osVersion, 0x123456);
    EXPECT_EQ(id.ipVersion, 0x010203);
}

}  // namespace
}  // namespace vorn
