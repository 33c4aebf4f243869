/*
 * Checks the conversion between a channel model and 32-bit registers in both directions. Outgoing,
 * a model is filled, turned into register writes and compared with an exact ordered list.
 * Incoming, a register answer is applied to a model, and both the changed fields and the refresh
 * flags handed back are compared. The code tables and the copy into the parameter block that these
 * conversions lean on are tested in between. Each case begins from a fresh or reset model, so no
 * result depends on an earlier one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "config/InterpolationTable.h"
#include "protocol/RegisterCodec.h"

namespace vorn {
namespace {

// Copies the writes into a vector so that one comparison covers their number, order, addresses and
// values.
std::vector<RegisterWrite> List(const RegisterWrites& writes) {
    return {writes.begin(), writes.end()};
}

// Gives the two's complement bits a negative setting has in a register: U(-3) is 0xFFFFFFFD. The
// cast also keeps negative constants from being a narrowing error inside the braced lists.
constexpr std::uint32_t U(std::int32_t v) {
    return static_cast<std::uint32_t>(v);
}

// One setting to send: the selected connector, the kind of entry and the update mode go in, and
// the writes expected come out in sending order. An empty list means that nothing may be sent.
struct SequenceCase {
    const char* name;
    int selected;
    EntryKind kind;
    int updateMode;
    std::function<void(ChannelModel&)> setUp;
    std::vector<RegisterWrite> expected;
};

class SettingSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(SettingSequence, WritesTheModelInOrder) {
    const SequenceCase& c = GetParam();
    ChannelModel model;
    model.selectedConnector = c.selected;
    // Cases that need no values pass nullptr, and calling an empty std::function would throw.
    if (c.setUp) c.setUp(model);
    EXPECT_EQ(List(SettingWrites(model, c.kind, c.updateMode)), c.expected);
}

// The order within a case is part of the expectation: a ratio sends numerator, denominator and
// offset, and only then the write that makes it take effect, 0x80F4 for UpdateNow or 0x80F8 for
// UpdateAtOrigin. With mode -1 the three values still go out, but no update follows them.
const SequenceCase kSequences[] = {
    {"RatioCn3AtOrigin",
     3,
     EntryKind::Ratio,
     UpdateAtOrigin,
     [](ChannelModel& m) {
         m.connector(3).numerator = 1000;
         m.connector(3).denominator = 7;
         m.connector(3).divisionOffset = 5;
     },
     {{0x8074, 1000}, {0x8070, 7}, {0x8080, 5}, {0x80F8, 0}}},
    {"RatioCn2Now",
     2,
     EntryKind::Ratio,
     UpdateNow,
     [](ChannelModel& m) {
         // The division offset is left at its default here and is still written, as 0, so a ratio
         // replaces all three registers whichever fields were set.
         m.connector(2).numerator = -3;
         m.connector(2).denominator = 4;
     },
     {{0x8044, U(-3)}, {0x8040, 4}, {0x8050, 0}, {0x80F4, 0}}},
    {"RatioCn4UnknownModeSendsNoUpdate",
     4,
     EntryKind::Ratio,
     -1,
     [](ChannelModel& m) { m.connector(4).numerator = 9; },
     {{0x80A4, 9}, {0x80A0, 0}, {0x80B0, 0}}},
    {"RatioCn1SendsNothing", 1, EntryKind::Ratio, UpdateNow, nullptr, {}},
    {"WindowCn4",
     4,
     EntryKind::Window,
     0,
     [](ChannelModel& m) {
         m.connector(4).windowMinimum = -500;
         m.connector(4).windowMaximum = 500;
     },
     {{0x80A8, U(-500)}, {0x80AC, 500}}},
    {"WindowCn1SendsNothing", 1, EntryKind::Window, 0, nullptr, {}},
    {"PulseCn2",
     2,
     EntryKind::Pulse,
     0,
     [](ChannelModel& m) {
         // Width and delay share one register, with the delay in the top byte: 3 << 24 together
         // with 100 (0x64) is 0x03000064.
         m.connector(2).pulseWidth = 100;
         m.connector(2).pulseDelay = 3;
     },
     {{0x8054, 0x03000064}}},
    {"PulseWidthReachesIntoDelay",
     3,
     EntryKind::Pulse,
     0,
     [](ChannelModel& m) {
         // Bit 24 of this width and bit 0 of the delay fall on the same bit of the word. The
         // result stays 0x01000000; adding the two parts would carry and give 0x02000000.
         m.connector(3).pulseWidth = 0x1000000;
         m.connector(3).pulseDelay = 1;
     },
     {{0x8084, 0x01000000}}},
    {"PulseCn1SendsNothing", 1, EntryKind::Pulse, 0, nullptr, {}},
    {"ConnectorFlags",
     1,
     EntryKind::TypeAndDirection,
     0,
     [](ChannelModel& m) { m.connectorFlags = 0x80112233; },
     {{0x8000, 0x80112233}}},
    {"HomeMethods",
     1,
     EntryKind::HomeMethod,
     0,
     [](ChannelModel& m) {
         // One register holds both methods, CN1 in the low byte and CN2 in the next, so both are
         // sent although only CN1 is selected: 3 << 8 | 2 is 0x0302.
         m.connector(1).homeMethod = 2;
         m.connector(2).homeMethod = 3;
     },
     {{0x8010, 0x0302}, {0x80F4, 0}}},
    {"HomeMethodsKeepTwoBitsEach",
     2,
     EntryKind::HomeMethod,
     0,
     [](ChannelModel& m) {
         // Values too large for the two bits are cut down, not refused: 15 & 3 is 3 and 5 & 3 is
         // 1, hence 0x0103.
         m.connector(1).homeMethod = 15;
         m.connector(2).homeMethod = 5;
     },
     {{0x8010, 0x0103}, {0x80F4, 0}}},
    {"CompensationWords",
     1,
     EntryKind::Compensation,
     0,
     [](ChannelModel& m) {
         // CN1 takes the low half of the word and CN2 the high half, so changing either connector
         // resends the other's word as well.
         m.connector(1).compensationWord = 0x0068;
         m.connector(2).compensationWord = 0x1234;
     },
     {{0x800C, 0x12340068}}},
    {"PulsesPerRevolutionCn2",
     2,
     EntryKind::PulsesPerRevolution,
     0,
     [](ChannelModel& m) { m.connector(2).pulsesPerRevolution = 1000; },
     {{0x8060, 1000}, {0x8064, U(-1000)}, {0x8068, 999}, {0x806C, 500}}},
    {"PulsesPerRevolutionCn1Negative",
     1,
     EntryKind::PulsesPerRevolution,
     0,
     [](ChannelModel& m) { m.connector(1).pulsesPerRevolution = -7; },
     {{0x8030, U(-7)}, {0x8034, 7}, {0x8038, U(-8)}, {0x803C, U(-3)}}},
    {"PulsesPerRevolutionCn3SendsNothing",
     3,
     EntryKind::PulsesPerRevolution,
     0,
     [](ChannelModel& m) { m.connector(3).pulsesPerRevolution = 1000; },
     {}},
    {"UnknownKindSendsNothing", 2, static_cast<EntryKind>(7), 0, nullptr, {}},
};

// The case names become test names, so they must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Kinds, SettingSequence, ::testing::ValuesIn(kSequences),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Building the writes also stores the derived values in the selected connector's record. The
// returned writes are ignored here because the sequence cases above already compare them.
TEST(SettingSequence, PulsesPerRevolutionDerivesTheRecordFirst) {
    ChannelModel model;
    model.selectedConnector = 2;
    model.connector(2).pulsesPerRevolution = 1000;
    PulsesPerRevolutionWrites(model);
    const ConnectorRecord& cn2 = model.connector(2);
    EXPECT_EQ(cn2.negativePulsesPerRevolution, -1000);
    EXPECT_EQ(cn2.pulsesPerRevolutionMinusOne, 999);
    // Halving truncates towards zero: the -7 case above expects -3, where an arithmetic right
    // shift would give -4.
    EXPECT_EQ(cn2.halfPulsesPerRevolution, 500);
    EXPECT_EQ(model.connector(1), ConnectorRecord{});
}

// Item 0 gives code 3 and edge item 2 gives 16, together 0x13. Unit type 4 shows up as 0x20000,
// and the remaining 0x340 is fixed, which makes 0x20353.
TEST(SetConfig, AddsTheFixedBitsAndTheUnitType) {
    ChannelModel model;
    model.interpolationCode = InterpolationCodeForItem(0);  // "x800"
    model.minimumEdgeCode = MinimumEdgeCodeForItem(2);      // "c. 181ns"
    model.unitTypeCode = 4;
    EXPECT_EQ(List(UnitConfigurationWrites(model)),
              (std::vector<RegisterWrite>{{0x8004, 0x20353}}));
    // Starting over drops the edge code and the unit type, so only the fixed 0x340 and
    // interpolation code 5 are left.
    model = ChannelModel{};
    model.interpolationCode = InterpolationCodeForItem(5);  // "x125"
    EXPECT_EQ(UnitConfigurationValue(model), 0x345u);
}

// Codes do not follow the order of the items, so neither can be computed from the other. Each row
// is checked from item to code and back, which catches a table changed on one side only.
TEST(InterpolationTable, ItemsCodesAndDivisors) {
    const struct {
        int item, code, divisor;
    } rows[] = {{0, 3, 100}, {1, 7, 125}, {2, 2, 200}, {3, 6, 250},
                {4, 1, 400}, {5, 5, 500}, {6, 0, 800}};
    for (const auto& r : rows) {
        EXPECT_EQ(InterpolationCodeForItem(r.item), r.code) << r.item;
        EXPECT_EQ(InterpolationItemForCode(r.code), r.item) << r.code;
        EXPECT_EQ(InterpolationDivisor(r.code), r.divisor) << r.code;
    }
    // Code 0 is also the code of item 6, so a caller cannot tell a missing selection from that
    // item by the result.
    EXPECT_EQ(InterpolationCodeForItem(-1), 0);  // no selection
    // Code 4 is the one gap in the range 0 to 7. It has no item, and its divisor is 0, so a caller
    // must test for it before dividing.
    EXPECT_EQ(InterpolationItemForCode(4), -1);
    EXPECT_EQ(InterpolationDivisor(4), 0);
    // Edge codes are multiples of 8 and leave the low three bits to the interpolation code, so the
    // two combine without overlapping.
    for (int i = 0; i < MinimumEdgeItemCount; ++i) {
        EXPECT_EQ(MinimumEdgeCodeForItem(i), 8 * i);
        EXPECT_EQ(MinimumEdgeItemForCode(8 * i), i);
    }
    EXPECT_EQ(MinimumEdgeCodeForItem(-1), 0);
}

// An address is copied only if all four bytes of its word fit: 0x83FC ends at 0x83FF, while 0x83FD
// would run past it. Alignment is not required, as 0x8001 shows. The update registers 0x80F4 and
// 0x80F8 lie inside the range but are left out, as is 0x80FC.
TEST(ParameterBlockCopy, OnlyConfigurationRegistersInsideTheBlock) {
    const struct {
        std::uint16_t address;
        bool copied;
    } rows[] = {{0x8000, true},  {0x8004, true},  {0x83FC, true},  {0x8001, true},
                {0x80F4, false}, {0x80F8, false}, {0x80FC, false}, {0x83FD, false},
                {0x83FF, false}, {0x7FFC, false}, {0x8804, false}, {0x9000, false}};
    for (const auto& r : rows) {
        // The four spare bytes behind the block catch an overrun: a word wrongly written at 0x83FF
        // would spill into them and be counted.
        std::array<std::uint8_t, ParameterBlockSize + 4> guarded{};
        std::span<std::uint8_t, ParameterBlockSize> block(guarded.data(), ParameterBlockSize);
        EXPECT_EQ(CopyToParameterBlock(block, r.address, 0xA1B2C3D4), r.copied) << r.address;
        // No byte of 0xA1B2C3D4 is zero, so counting the bytes that are not zero counts those
        // written.
        const std::size_t changed = static_cast<std::size_t>(
            std::count_if(guarded.begin(), guarded.end(), [](std::uint8_t b) { return b != 0; }));
        EXPECT_EQ(changed, r.copied ? 4u : 0u) << r.address;
        if (r.copied) {
            // The word is stored low byte first: for 0x8004 offset 4 holds D4 and offset 7 holds
            // A1.
            const std::size_t at = r.address - 0x8000u;
            EXPECT_EQ(guarded[at], 0xD4);
            EXPECT_EQ(guarded[at + 3], 0xA1);
        }
    }
}

// Builds an answer as received, with the address split into low and high byte and also given
// whole: 0x8044 becomes 0x44, 0x80 and 0x8044.
RegisterValue Response(std::uint16_t address, std::uint32_t value) {
    return RegisterValue{static_cast<std::uint8_t>(address & 0xFF),
                         static_cast<std::uint8_t>(address >> 8), address, value};
}

// Every row gets the same answer, -5, and must name its connector even where no text needs
// refreshing. Signed fields keep -5; the pulse width takes only the low 24 bits of 0xFFFFFFFB and
// so becomes 0xFFFFFB.
TEST(RegisterDecoder, OutputGroupsUpdateTheirConnectorAndNameTheText) {
    const struct {
        std::uint16_t address;
        int connector;
        bool ratio, window, pulse;
        std::function<std::int32_t(const ConnectorRecord&)> field;
        std::int32_t expected;
    } rows[] = {
        {0x8040, 2, true, false, false, [](auto& r) { return r.denominator; }, -5},
        {0x8044, 2, true, false, false, [](auto& r) { return r.numerator; }, -5},
        {0x8078, 3, false, true, false, [](auto& r) { return r.windowMinimum; }, -5},
        {0x807C, 3, false, true, false, [](auto& r) { return r.windowMaximum; }, -5},
        {0x80B0, 4, false, false, false, [](auto& r) { return r.divisionOffset; }, -5},
        {0x80B4, 4, false, false, true, [](auto& r) { return r.pulseWidth; }, 0xFFFFFB},
        {0x8034, 1, false, false, false, [](auto& r) { return r.negativePulsesPerRevolution; }, -5},
        {0x806C, 2, false, false, false, [](auto& r) { return r.halfPulsesPerRevolution; }, -5},
    };
    for (const auto& r : rows) {
        ChannelModel model;
        const RegisterRefresh refresh = ApplyRegisterValue(model, Response(r.address, U(-5)));
        EXPECT_EQ(r.field(model.connector(r.connector)), r.expected) << r.address;
        EXPECT_EQ(refresh.connector, r.connector) << r.address;
        EXPECT_EQ(refresh.ratioText, r.ratio) << r.address;
        EXPECT_EQ(refresh.windowText, r.window) << r.address;
        EXPECT_EQ(refresh.pulseText, r.pulse) << r.address;
    }
}

// The address alone decides which record is filled; the selected connector plays no part in it.
// The word splits as it is packed for sending, top byte 7 for the delay and 0x123 for the width.
TEST(RegisterDecoder, PulseShapeWhileAnotherConnectorIsSelectedConcernsItsOwner) {
    ChannelModel model;
    model.selectedConnector = 3;
    const RegisterRefresh refresh = ApplyRegisterValue(model, Response(0x8054, 0x07000123));
    EXPECT_EQ(model.connector(2).pulseWidth, 0x123);
    EXPECT_EQ(model.connector(2).pulseDelay, 7);
    EXPECT_EQ(model.connector(3), ConnectorRecord{});
    EXPECT_EQ(refresh.connector, 2);  // not the selected CN3: the window leaves 1036 alone
    EXPECT_TRUE(refresh.pulseText);
}

TEST(RegisterDecoder, ConnectorFlagsSetRecordsAndRefreshTypeAndStates) {
    ChannelModel model;
    // CN3's byte has compensation on: the response ignores it for CN3 and CN4.
    const RegisterRefresh refresh = ApplyRegisterValue(model, Response(0x8000, 0x01201623));
    EXPECT_TRUE(refresh.typeAndStates);
    EXPECT_EQ(model.connectorFlags, 0x01201623u);
    const ConnectorRecord& cn1 = model.connector(1);
    EXPECT_EQ(cn1.onFlag, 1);
    EXPECT_TRUE(cn1.reverse);
    EXPECT_EQ(cn1.signalType, 0);
    EXPECT_TRUE(cn1.compensationOn);
    const ConnectorRecord& cn2 = model.connector(2);
    EXPECT_EQ(cn2.onFlag, 0);
    EXPECT_TRUE(cn2.reverse);
    EXPECT_EQ(cn2.signalType, 1);
    EXPECT_TRUE(cn2.windowRangeOn);
    EXPECT_FALSE(cn2.compensationOn);
    EXPECT_FALSE(model.connector(3).compensationOn);
    EXPECT_EQ(model.connector(4).onFlag, 1);
}

TEST(RegisterDecoder, HomeMethodsTakeTwoBitsAndCompensationWordsDerive) {
    ChannelModel model;
    // Both low bytes are 0xFE, whose lowest two bits are 2. All the other bits are set to show
    // that they are ignored.
    RegisterRefresh refresh = ApplyRegisterValue(model, Response(0x8010, 0xFFFFFEFE));
    EXPECT_TRUE(refresh.homeText);
    EXPECT_EQ(model.connector(1).homeMethod, 2);
    EXPECT_EQ(model.connector(2).homeMethod, 2);

    refresh = ApplyRegisterValue(model, Response(0x800C, 0x00600068));
    // The words and the values derived from them change without any refresh flag, so any()
    // returning false does not mean that the model is unchanged.
    EXPECT_FALSE(refresh.any());
    EXPECT_EQ(model.connector(1).compensationWord, 0x68);
    EXPECT_EQ(model.connector(2).compensationWord, 0x60);
    EXPECT_EQ(model.derived[0], (CompensationDerived{2, 131072}));
    EXPECT_EQ(model.derived[1], (CompensationDerived{1, 131072}));
}

// Among these are addresses that are written but not taken back from an answer, such as 0x8004 and
// 0x80F4, and 0x8041, which lies one byte into a known register.
TEST(RegisterDecoder, OtherAddressesChangeNothing) {
    for (std::uint16_t address : {0x8800, 0x8808, 0x8100, 0x9000, 0x0000, 0x8004, 0x8008, 0x8058,
                                  0x805C, 0x8041, 0x80F4, 0x80B8}) {
        ChannelModel model;
        // A value other than the default makes a model that was reset by mistake differ from the
        // copy.
        model.connector(2).numerator = 11;
        const ChannelModel before = model;
        const RegisterRefresh refresh = ApplyRegisterValue(model, Response(address, 0x12345678));
        EXPECT_EQ(model, before) << address;
        EXPECT_FALSE(refresh.any()) << address;
    }
}

TEST(RegisterDecoder, UnitIdentitySetsCodesTypeAndResolution) {
    ChannelModel model;
    // The word 0x00040013 holds interpolation code 3 in its low three bits, edge code 16 above
    // them and unit type 4 from bit 16.
    RegisterRefresh refresh = ApplyRegisterValue(model, Response(0x8804, 0x00040013));
    EXPECT_TRUE(refresh.unitIdentity);
    EXPECT_EQ(model.interpolationCode, 3);
    EXPECT_EQ(refresh.interpolationItem, 0);
    EXPECT_EQ(model.minimumEdgeCode, 16);
    EXPECT_EQ(refresh.minimumEdgeItem, 2);
    EXPECT_EQ(model.unitTypeCode, 4);
    EXPECT_FLOAT_EQ(model.resolution, 100.0f);

    model = ChannelModel{};
    refresh = ApplyRegisterValue(model, Response(0x8804, 0x00F10000));
    EXPECT_EQ(model.unitTypeCode, 1);  // bits 16-19 only
    EXPECT_FLOAT_EQ(model.scalePitch, 20.0f);
    // Code 0 has the divisor 800 in the table above, and 20 * 1000 / 800 is 25.
    EXPECT_FLOAT_EQ(model.resolution, 25.0f);  // 20 um / "x100"
    EXPECT_EQ(refresh.interpolationItem, 6);
}

TEST(RegisterDecoder, InterpolationCodeFourLeavesTheComboAndTheResolution) {
    ChannelModel model;
    // An arbitrary value set beforehand shows that the resolution is left alone: code 4 has
    // divisor 0, so none can be worked out from it. The code itself is stored all the same.
    model.resolution = 7.5f;
    const RegisterRefresh refresh = ApplyRegisterValue(model, Response(0x8804, 0x00000004));
    EXPECT_EQ(model.interpolationCode, 4);
    EXPECT_EQ(refresh.interpolationItem, -1);
    EXPECT_FLOAT_EQ(model.resolution, 7.5f);
}

}  // namespace
}  // namespace vorn
