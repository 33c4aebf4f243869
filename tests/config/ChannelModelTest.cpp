#include <gtest/gtest.h>

#include <cmath>

#include "config/ChannelModelOps.h"
#include "config/ConnectorByte.h"
#include "config/StatusTexts.h"

namespace vorn {
namespace {

TEST(DeriveCompensation, FactorFromBits3To4DistanceFromBits5To6) {
    const struct {
        int word;
        CompensationDerived derived;
    } rows[] = {{0x00, {1, 8192}},   {0x07, {1, 8192}},  {0x08, {2, 8192}},  {0x10, {4, 8192}},
                {0x18, {8, 8192}},   {0x20, {1, 16384}}, {0x40, {1, 32768}}, {0x60, {1, 131072}},
                {0x68, {2, 131072}}, {0xFF80, {1, 8192}}};  // bits above 6 are no part of either
    for (const auto& r : rows) EXPECT_EQ(DeriveCompensation(r.word), r.derived) << r.word;
}

TEST(ConnectorByte, EachFieldSitsInItsConnectorsByte) {
    using namespace connector_byte;
    const struct {
        int connector;
        std::uint32_t field;
        int bit;
    } rows[] = {{1, CompensationOn, 5}, {2, CompensationOn, 13}, {2, WindowRangeOn, 12},
                {3, WindowRangeOn, 20}, {4, WindowRangeOn, 28},  {4, OnFlag, 24},
                {1, Reverse, 1},        {3, Reverse, 17}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.bit);
        const std::uint32_t bit = 1u << r.bit;
        EXPECT_EQ(Set(0x00000000u, r.connector, r.field, true), bit);
        EXPECT_EQ(Set(0xFFFFFFFFu, r.connector, r.field, false), ~bit);
        EXPECT_EQ(Of(bit, r.connector), r.field);
    }
}

TEST(ConnectorByte, ReplaceTakesOnlyTheNamedFieldsOfOneConnector) {
    using namespace connector_byte;
    // CN2's byte 0x17 gets TTL P/D and no reverse; its bits 0 and 4, and the other bytes, stay.
    EXPECT_EQ(Replace(0xA5A51733u, 2, TypeAndDirection, SignalTypeBits(3) | OnFlag), 0xA5A51D33u);
    EXPECT_EQ(SignalTypeOf(Of(0xA5A51D33u, 2)), 3);
    EXPECT_EQ(SignalTypeOf(Of(0x000000F7u, 1)), 1);
}

TEST(ClearModel, EverythingZeroButTheSelectedConnector) {
    ChannelModel model;
    model.connector(3).numerator = 5;
    model.connector(1).compensationWord = 0x60;
    model.derived[0] = {8, 131072};
    model.unitTypeCode = 5;
    model.resolution = 3.0f;
    model.connectorFlags = 0xFFFFFFFF;
    model.ipVersion = 7;
    model.parameterBlock[1023] = 1;
    model.typeByteCell = 4;
    model.selectedConnector = 3;
    ClearModel(model);
    ChannelModel expected;
    expected.selectedConnector = 3;
    EXPECT_EQ(model, expected);
}

struct ResolutionCase {
    const char* name;
    int unitType;
    int interpolationCode;
    const char* text;
    float pitch;       // after
    float resolution;  // after
};

class Resolution : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(Resolution, FromField1054) {
    const ResolutionCase& c = GetParam();
    ChannelModel model;
    model.unitTypeCode = c.unitType;
    model.interpolationCode = c.interpolationCode;
    model.scalePitch = 10.0f;
    model.resolution = 7.5f;
    RecomputeResolution(model, c.text);
    EXPECT_FLOAT_EQ(model.scalePitch, c.pitch);
    EXPECT_FLOAT_EQ(model.resolution, c.resolution);
}

// Before each case: scale pitch 10, resolution 7.5.
const ResolutionCase kResolutionCases[] = {
    {"PitchX800", 0, 3, "20", 20.0f, 200.0f},
    {"PitchX100", 0, 0, "20", 20.0f, 25.0f},
    {"PitchX125", 1, 5, "20", 20.0f, 40.0f},
    {"PitchCodeFourKeepsResolution", 0, 4, "20", 20.0f, 7.5f},
    {"ResolutionWhateverTheCode", 4, 3, "12.5", 10.0f, 12.5f},
    {"ResolutionNotANumberKeeps", 4, 3, "nm", 10.0f, 7.5f},
    {"PartialTextReadsItsLeadingNumber", 0, 3, "12abc", 12.0f, 120.0f},
    {"NoNumberUsesThePreviousPitch", 0, 3, "abc", 10.0f, 100.0f},
    {"EmptyUsesThePreviousPitch", 0, 0, "", 10.0f, 12.5f},
    {"LeadingBlanksAndDecimalPoint", 0, 3, "  .5", 0.5f, 5.0f},
    {"Negative", 0, 3, "-2", -2.0f, -20.0f},
    {"InfinityIsNoNumber", 0, 3, "inf", 10.0f, 100.0f},
    {"DoubleSignIsNoNumber", 0, 3, "+-2", 10.0f, 100.0f},
    {"OverflowIsNoNumber", 0, 3, "1e999", 10.0f, 100.0f},
};

INSTANTIATE_TEST_SUITE_P(Cases, Resolution, ::testing::ValuesIn(kResolutionCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(StatusTexts, TypeTextByPresentationSignalTypeAndDirection) {
    const struct {
        int unitType, connector, signalType;
        bool reverse;
        const char* text;
    } rows[] = {
        {4, 2, 1, true, "Type : TTL U/D, Reverse Dir."},
        {0, 2, 1, true, "Type : Analog, Reverse Dir."},
        {0, 1, 3, false, "Type : Analog, Normal Dir."},
        {4, 1, 0, false, "Type : TTL A/B, Normal Dir."},
        {4, 1, 2, false, ""},
        {0, 3, 0, false, "Type : TTL A/B, Normal Dir."},  // CN3 is never analog
        {0, 4, 3, true, "Type : TTL P/D, Reverse Dir."},
        {5, 3, 2, true, ""},
    };
    for (const auto& r : rows) {
        ChannelModel model;
        model.unitTypeCode = r.unitType;
        model.connector(r.connector).signalType = r.signalType;
        model.connector(r.connector).reverse = r.reverse;
        EXPECT_EQ(TypeText(model, r.connector), r.text) << r.connector << " " << r.signalType;
    }
}

TEST(StatusTexts, NumberTexts) {
    ConnectorRecord record;
    record.numerator = 1000;
    record.denominator = -7;
    record.windowMinimum = -2147483647 - 1;
    record.windowMaximum = 2147483647;
    record.pulseWidth = 16777215;
    record.pulseDelay = 255;
    EXPECT_EQ(RatioText(record), "1000 / -7");
    EXPECT_EQ(WindowText(record), "-2147483648 ~ 2147483647");
    EXPECT_EQ(PulseText(record), "Width : 16777215, Delay : 255");
}

TEST(StatusTexts, HomeTextsNameTheirUserInput) {
    EXPECT_EQ(HomeText(0, HomeInput::Input1), "Every Z phase");
    EXPECT_EQ(HomeText(1, HomeInput::Input2), "First Z phase");
    EXPECT_EQ(HomeText(2, HomeInput::Input1), "User Input1 Rise & First Z phase");
    EXPECT_EQ(HomeText(3, HomeInput::Input1), "User Input1 Fall & First Z phase");
    EXPECT_EQ(HomeText(2, HomeInput::Input2), "User Input2 Rise & First Z phase");
    EXPECT_EQ(HomeText(3, HomeInput::Input2), "User Input2 Fall & First Z phase");
    EXPECT_EQ(HomeText(4, HomeInput::Input1), std::nullopt);
    EXPECT_EQ(HomeText(-1, HomeInput::Input2), std::nullopt);
}

TEST(StatusTexts, CheckBoxesAndPitchField) {
    ConnectorRecord record;
    EXPECT_EQ(CompensationCheckText(record), (CheckText{"Compensation (Disabled)", false}));
    EXPECT_EQ(WindowRangeCheckText(record), (CheckText{"Window Range (Disabled)", false}));
    record.compensationOn = record.windowRangeOn = true;
    EXPECT_EQ(CompensationCheckText(record), (CheckText{"Compensation (Enabled)", true}));
    EXPECT_EQ(WindowRangeCheckText(record), (CheckText{"Window Range (Enabled)", true}));

    ChannelModel model;
    EXPECT_EQ(PitchFieldText(model), "20");
    EXPECT_EQ(PitchLabelText(model), "Scale pitch (um)");
    model.unitTypeCode = 4;
    EXPECT_EQ(PitchFieldText(model), "100");
    EXPECT_EQ(PitchLabelText(model), "Resolution (nm)");
}

}  // namespace
}  // namespace vorn
