/*
 * Checks how a raw parameter memory image becomes a ChannelModel, and how the window title is made
 * from the model's versions. The decoder tests fill m_image at fixed byte offsets, decode its
 * leading block into m_model and read the fields back. Two of them also send the same bits through
 * ApplyRegisterValue, because the image and a register response deliberately give different
 * results for some fields. The last decoder test feeds a model's own stored block back in, which
 * must give the same model as the image did.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "protocol/ImageDecoder.h"
#include "protocol/RegisterCodec.h"
#include "wire/LittleEndian.h"

namespace vorn {
namespace {

// Each test gets a new fixture, so the image starts as zeros and a test sets just the bytes it is
// about.
class ImageDecoderTest : public ::testing::Test {
  protected:
    // Stores the value little-endian at a byte offset. The offset is not checked, so offset + 4
    // must not exceed the image size.
    void Put32(int offset, std::int32_t value) {
        le::Write32(std::span<std::uint8_t, 4>(m_image.data() + offset, 4),
                    static_cast<std::uint32_t>(value));
    }
    // The decoder takes a span of fixed size, so the image is cut to its leading
    // ParameterBlockSize bytes, with the bound checked at compile time.
    void Decode() { DecodeParameterImage(m_model, std::span(m_image).first<ParameterBlockSize>()); }

    std::array<std::uint8_t, MemoryImageSize> m_image{};
    ChannelModel m_model;
};

TEST_F(ImageDecoderTest, ConnectorFlagsSetCompensationOfAllFour) {
    // One byte per connector. 0x23 has bits 0, 1 and 5 set: on, reversed, compensated. 0x16 has
    // bits 1, 2 and 4 set, so CN2 is reversed with signal type 1 and its window range on, but is
    // itself off and uncompensated.
    m_image[0] = 0x23;
    m_image[1] = 0x16;
    m_image[2] = 0x20;  // CN3 compensation bit: only the image takes it
    m_image[3] = 0x01;
    Decode();
    const ConnectorRecord& cn1 = m_model.connector(1);
    EXPECT_EQ(cn1.onFlag, 1);
    EXPECT_TRUE(cn1.reverse);
    EXPECT_EQ(cn1.signalType, 0);
    EXPECT_TRUE(cn1.compensationOn);
    const ConnectorRecord& cn2 = m_model.connector(2);
    EXPECT_EQ(cn2.onFlag, 0);
    EXPECT_TRUE(cn2.reverse);
    EXPECT_EQ(cn2.signalType, 1);
    EXPECT_TRUE(cn2.windowRangeOn);
    EXPECT_FALSE(cn2.compensationOn);
    EXPECT_TRUE(m_model.connector(3).compensationOn);
    EXPECT_FALSE(m_model.connector(3).reverse);
    EXPECT_EQ(m_model.connector(4).onFlag, 1);
    // The four bytes are also kept together as one little-endian word, with CN1 in the lowest
    // byte.
    EXPECT_EQ(m_model.connectorFlags, 0x01201623u);

    // The same word arriving as the value of register 0x8000 leaves CN3's compensation off, so the
    // two paths cannot share one decoding of these flags.
    ChannelModel viaResponse;
    ApplyRegisterValue(viaResponse, RegisterValue{0x00, 0x80, 0x8000, 0x01201623});
    EXPECT_FALSE(viaResponse.connector(3).compensationOn);
}

TEST_F(ImageDecoderTest, HomeMethodsTakeFourBitsWhereTheResponseTakesTwo) {
    m_image[16] = 0x0E;
    m_image[17] = 0xFF;
    Decode();
    EXPECT_EQ(m_model.connector(1).homeMethod, 14);
    EXPECT_EQ(m_model.connector(2).homeMethod, 15);

    // From the same bytes the response keeps two bits per method: 0x0E & 3 is 2 and 0xFF & 3 is 3,
    // against 14 and 15 from the image.
    ChannelModel viaResponse;
    ApplyRegisterValue(viaResponse, RegisterValue{0x10, 0x80, 0x8010, 0xFF0E});
    EXPECT_EQ(viaResponse.connector(1).homeMethod, 2);
    EXPECT_EQ(viaResponse.connector(2).homeMethod, 3);
}

TEST_F(ImageDecoderTest, UnitWideFields) {
    m_image[4] = 0x13;
    m_image[5] = 0xFF;  // does not reach either code
    m_image[8] = 1, m_image[9] = 2, m_image[10] = 3;
    m_image[12] = 0x68, m_image[13] = 0x00, m_image[14] = 0x78, m_image[15] = 0x01;
    // Set before decoding, so that a decode which overwrote either one would show up below.
    m_model.ipVersion = 0x302010;
    m_model.unitTypeCode = 5;
    Decode();
    // Byte 4 holds both codes: 0x13 splits into 3 and 0x10. The edge code keeps its place in the
    // byte, hence 16 and not 1.
    EXPECT_EQ(m_model.interpolationCode, 3);
    EXPECT_EQ(m_model.minimumEdgeCode, 16);
    EXPECT_EQ(m_model.osVersion, 0x030201);
    EXPECT_EQ(m_model.connector(1).compensationWord, 0x68);
    EXPECT_EQ(m_model.connector(2).compensationWord, 0x178);
    EXPECT_EQ(m_model.derived[0], (CompensationDerived{2, 131072}));
    EXPECT_EQ(m_model.derived[1], (CompensationDerived{8, 131072}));
    // The unit type and the IP version are not in the image.
    EXPECT_EQ(m_model.unitTypeCode, 5);
    EXPECT_EQ(WindowTitle(m_model), "VORN (OS: 010203,IP: 102030)");
}

TEST_F(ImageDecoderTest, ConnectorGroupsAtTheirOffsets) {
    // The groups of CN2, CN3 and CN4 start at 64, 112 and 160, 48 bytes apart. The values mostly
    // differ from one another, so a field read from a neighbour's offset is noticed.
    Put32(48, 4000), Put32(52, -4000), Put32(56, 3999), Put32(60, 2000);
    Put32(64, 3), Put32(68, 1000), Put32(72, -10), Put32(76, 10), Put32(80, 5);
    Put32(84, static_cast<std::int32_t>(0x09ABCDEF));
    Put32(96, 7), Put32(100, 8), Put32(104, 9), Put32(108, 10);
    Put32(112, 11), Put32(116, 12), Put32(120, 13), Put32(124, 14), Put32(128, 15);
    Put32(132, static_cast<std::int32_t>(0xFF000001));
    Put32(160, 21), Put32(164, 22), Put32(168, 23), Put32(172, 24), Put32(176, 25);
    Put32(180, 0x00FFFFFF);
    Decode();
    const ConnectorRecord& cn1 = m_model.connector(1);
    EXPECT_EQ(cn1.pulsesPerRevolution, 4000);
    EXPECT_EQ(cn1.negativePulsesPerRevolution, -4000);
    EXPECT_EQ(cn1.pulsesPerRevolutionMinusOne, 3999);
    EXPECT_EQ(cn1.halfPulsesPerRevolution, 2000);
    const ConnectorRecord& cn2 = m_model.connector(2);
    EXPECT_EQ(cn2.denominator, 3);
    EXPECT_EQ(cn2.numerator, 1000);
    EXPECT_EQ(cn2.windowMinimum, -10);
    EXPECT_EQ(cn2.windowMaximum, 10);
    EXPECT_EQ(cn2.divisionOffset, 5);
    // Width and delay share one word: the low 24 bits of 0x09ABCDEF are the width and the top
    // byte, 9, is the delay.
    EXPECT_EQ(cn2.pulseWidth, 0xABCDEF);
    EXPECT_EQ(cn2.pulseDelay, 9);
    EXPECT_EQ(cn2.pulsesPerRevolution, 7);
    // Read from offset 108 and not computed: half of the 7 pulses above would not be 10.
    EXPECT_EQ(cn2.halfPulsesPerRevolution, 10);
    const ConnectorRecord& cn3 = m_model.connector(3);
    EXPECT_EQ(cn3.denominator, 11);
    EXPECT_EQ(cn3.divisionOffset, 15);
    EXPECT_EQ(cn3.pulseWidth, 1);
    // The top byte is taken as unsigned, so 0xFF is 255 and not -1.
    EXPECT_EQ(cn3.pulseDelay, 255);
    const ConnectorRecord& cn4 = m_model.connector(4);
    EXPECT_EQ(cn4.numerator, 22);
    EXPECT_EQ(cn4.windowMaximum, 24);
    EXPECT_EQ(cn4.pulseWidth, 0xFFFFFF);
    EXPECT_EQ(cn4.pulseDelay, 0);
}

TEST_F(ImageDecoderTest, CopiesTheBlockAndReportsEveryFourthOffset) {
    for (std::size_t i = 0; i < m_image.size(); ++i) m_image[i] = static_cast<std::uint8_t>(i);
    std::vector<int> positions;
    DecodeParameterImage(m_model, std::span(m_image).first<ParameterBlockSize>(),
                         [&](int n) { positions.push_back(n); });
    EXPECT_TRUE(
        std::equal(m_model.parameterBlock.begin(), m_model.parameterBlock.end(), m_image.begin()));
    // The callback receives byte offsets, 0, 4, 8 and so on up to 2044: 512 steps of four bytes
    // cover 2048.
    ASSERT_EQ(positions.size(), 512u);
    for (std::size_t i = 0; i < positions.size(); ++i) EXPECT_EQ(positions[i], 4 * int(i));
}

TEST_F(ImageDecoderTest, ReloadFromTheBlockItselfMatchesReadingTheImage) {
    for (std::size_t i = 0; i < ParameterBlockSize; ++i) {
        m_image[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    Decode();
    ChannelModel reloaded;
    std::copy(m_image.begin(), m_image.begin() + ParameterBlockSize,
              reloaded.parameterBlock.begin());
    // Source and destination are the same memory here, because decoding also fills parameterBlock.
    // The decoder must therefore not clear or alter the block before it has read it.
    DecodeParameterImage(reloaded, reloaded.parameterBlock);
    EXPECT_EQ(reloaded, m_model);
}

TEST(WindowTitle, ZeroVersionsBeforeTheUnitAnswers) {
    EXPECT_EQ(WindowTitle(ChannelModel{}), "VORN (OS: 000000,IP: 000000)");
    ChannelModel model;
    // The title prints the lowest byte first in lower-case hex, so 0x7FABCDEF shows as efcdab and
    // the top byte 7F is dropped.
    model.osVersion = 0x7FABCDEF;  // only three bytes are shown
    model.ipVersion = 0x010203;
    EXPECT_EQ(WindowTitle(model), "VORN (OS: efcdab,IP: 030201)");
}

}  // namespace
}  // namespace vorn
