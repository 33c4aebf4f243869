/*
 * Checks CompareConfiguration, which takes the model of the connected unit and the block that
 * would replace its configuration, and lists the differences as rows of connector, setting,
 * current text and next text. The main test is a table: each case edits a copy of BaseBlock,
 * ModelOf decodes the untouched block into the current side, and the rows must match in content
 * and order. Apart from the firmware version word, which gives no row, a change that no setting's
 * text expresses comes back as a raw register under "Unit".
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FilesFixtures.h"
#include "files/ConfigurationCompare.h"

namespace vorn {

// Found by GoogleTest beside the row type, so a failing case shows its rows.
void PrintTo(const SettingChange& c, std::ostream* os) {
    *os << "{" << c.connector << ", " << c.setting << ", " << c.current << " -> " << c.next << "}";
}

namespace {

using namespace files_test;

// The unit's configuration the compare starts from: every output at ratio 1 / 1, a window, a
// pulse shape; CN1 on and counting 1000 per revolution.
ParameterBlock BaseBlock() {
    ParameterBlock block{};
    // This word holds one byte per connector, CN1 in the lowest. CN4's is at 0x8003, so 0x80
    // written there makes the whole word 0x80000001.
    Put32(block, 0x8000, 0x00000001);
    // These four belong together: the count, its negative, the count less one and half of it. CN2
    // has the same four from 0x8060.
    Put32(block, 0x8030, 1000);
    Put32(block, 0x8034, static_cast<std::uint32_t>(-1000));
    Put32(block, 0x8038, 999);
    Put32(block, 0x803C, 500);
    // One group for each of CN2, CN3 and CN4, 0x30 apart: denominator, numerator, window minimum,
    // window maximum, a division offset at +16 left at 0, and the pulse word at +20. In 0x02000030
    // the top byte is the delay, 2, and the low end the width, 0x30 = 48.
    for (int base : {0x8040, 0x8070, 0x80A0}) {
        Put32(block, base + 0, 1);
        Put32(block, base + 4, 1);
        Put32(block, base + 8, 10);
        Put32(block, base + 12, 20);
        Put32(block, base + 20, 0x02000030);
    }
    return block;
}

// `unitType` matters because the same bits can read differently: 0x05 for CN1 is a signal type on
// type 4 but has no text on type 0. Empty `rows` means that the change must be passed over.
struct Case {
    const char* what;
    int unitType;
    std::function<void(ParameterBlock&)> change;
    std::vector<SettingChange> rows;
};

// Overwrites the whole byte, not single bits, so a CN1 case has to repeat bit 0 to leave it on:
// 0x21 is on plus compensation. The address is the unit's own, 0x8003 becoming index 3, and must
// lie inside the block.
void PutByte(ParameterBlock& block, int address, std::uint8_t value) {
    block[static_cast<std::size_t>(address - 0x8000)] = value;
}

TEST(CompareConfiguration, EachChangedRegisterIsListedInThePanelsWords) {
    // Several settings can share a word. In 0x0068 at 0x800C, 0x08 gives CN1 interpolation code 1
    // and 0x60 distance code 3, hence two rows; 0x00050000 is frequency code 5 in CN2's half. At
    // 0x8010, 0x0302 is method 2 for CN1 and 3 for CN2. At 0x8004, 0x13 is interpolation 3 with
    // minimum edge 1.
    const Case cases[] = {
        {"CN3 on",
         0,
         [](ParameterBlock& b) { PutByte(b, 0x8002, 0x01); },
         {{"CN3", "State", "Off", "On"}}},
        {"CN4 reverse",
         0,
         [](ParameterBlock& b) { PutByte(b, 0x8003, 0x02); },
         {{"CN4", "Signal Type & Direction", "Type : TTL A/B, Normal Dir.",
           "Type : TTL A/B, Reverse Dir."}}},
        {"CN3 P/D",
         0,
         [](ParameterBlock& b) { PutByte(b, 0x8002, 0x0C); },
         {{"CN3", "Signal Type & Direction", "Type : TTL A/B, Normal Dir.",
           "Type : TTL P/D, Normal Dir."}}},
        {"CN1 U/D on a resolution unit",
         4,
         [](ParameterBlock& b) { PutByte(b, 0x8000, 0x05); },
         {{"CN1", "Signal Type & Direction", "Type : TTL A/B, Normal Dir.",
           "Type : TTL U/D, Normal Dir."}}},
        // The analog text hides the signal type; the register still changes.
        {"CN1 U/D on a scale pitch unit",
         0,
         [](ParameterBlock& b) { PutByte(b, 0x8000, 0x05); },
         {{"Unit", "Register 0x8000", "0x00000001", "0x00000005"}}},
        {"CN2 window range",
         0,
         [](ParameterBlock& b) { PutByte(b, 0x8001, 0x10); },
         {{"CN2", "Window Range", "Window Range (Disabled)", "Window Range (Enabled)"}}},
        {"CN1 compensation",
         0,
         [](ParameterBlock& b) { PutByte(b, 0x8000, 0x21); },
         {{"CN1", "Compensation", "Compensation (Disabled)", "Compensation (Enabled)"}}},
        {"CN4 bit 7, which nothing shows",
         0,
         [](ParameterBlock& b) { PutByte(b, 0x8003, 0x80); },
         {{"Unit", "Register 0x8000", "0x00000001", "0x80000001"}}},
        {"CN3 compensation bit, which CN3 does not use",
         0,
         [](ParameterBlock& b) { PutByte(b, 0x8002, 0x20); },
         {{"Unit", "Register 0x8000", "0x00000001", "0x00200001"}}},
        {"CN3 numerator",
         0,
         [](ParameterBlock& b) { Put32(b, 0x8074, 2000); },
         {{"CN3", "Num. / Den.", "1 / 1", "2000 / 1"}}},
        {"CN2 denominator",
         0,
         [](ParameterBlock& b) { Put32(b, 0x8040, 7); },
         {{"CN2", "Num. / Den.", "1 / 1", "1 / 7"}}},
        {"CN4 division offset",
         0,
         [](ParameterBlock& b) { Put32(b, 0x80B0, static_cast<std::uint32_t>(-4)); },
         {{"CN4", "Division offset", "0", "-4"}}},
        {"CN4 window",
         0,
         [](ParameterBlock& b) {
             // Negative limits are stored as two's complement words, -5 as 0xFFFFFFFB, and must be
             // shown signed again. Both limits share one text, so two changed registers give one
             // row.
             Put32(b, 0x80A8, static_cast<std::uint32_t>(-5));
             Put32(b, 0x80AC, 500);
         },
         {{"CN4", "Min. ~ Max.", "10 ~ 20", "-5 ~ 500"}}},
        {"CN3 pulse",
         0,
         [](ParameterBlock& b) { Put32(b, 0x8084, 0x05000030); },
         {{"CN3", "Pulse Configration", "Width : 48, Delay : 2", "Width : 48, Delay : 5"}}},
        {"home methods",
         0,
         [](ParameterBlock& b) { Put32(b, 0x8010, 0x0302); },
         {{"CN1", "Home Method", "Every Z phase", "User Input1 Rise & First Z phase"},
          {"CN2", "Home Method", "Every Z phase", "User Input2 Fall & First Z phase"}}},
        {"a home method without a text",
         0,
         [](ParameterBlock& b) { Put32(b, 0x8010, 0x0700); },
         {{"CN2", "Home Method", "Every Z phase", "7"}}},
        {"CN1 compensation word",
         0,
         [](ParameterBlock& b) { Put32(b, 0x800C, 0x0068); },
         {{"CN1", "Comp. Interpolation", "0. x1", "1. x2"},
          {"CN1", "Comp. Distance", "0. 2^13", "3. 2^17"}}},
        {"CN2 compensation frequency",
         0,
         [](ParameterBlock& b) { Put32(b, 0x800C, 0x00050000); },
         {{"CN2", "Comp. Frequency", "0. 15MHz", "5. 4.3MHz"}}},
        {"a compensation word bit no box has",
         0,
         [](ParameterBlock& b) { Put32(b, 0x800C, 0x0200); },
         {{"Unit", "Register 0x800C", "0x00000000", "0x00000200"}}},
        {"CN2 pulses per revolution with its three",
         0,
         [](ParameterBlock& b) {
             // The other three counts follow from 360 (-360, 359 = 360 - 1, 180 = 360 / 2), so the
             // one row covers them. The next case changes 0x8038 alone, from 999 to 998, which
             // does not follow from 1000 and is listed as a raw register.
             Put32(b, 0x8060, 360);
             Put32(b, 0x8064, static_cast<std::uint32_t>(-360));
             Put32(b, 0x8068, 359);
             Put32(b, 0x806C, 180);
         },
         {{"CN2", "pulse per revol", "0", "360"}}},
        {"a derived count alone",
         0,
         [](ParameterBlock& b) { Put32(b, 0x8038, 998); },
         {{"Unit", "Register 0x8038", "0x000003E7", "0x000003E6"}}},
        {"interpolation and minimum edge",
         0,
         [](ParameterBlock& b) { PutByte(b, 0x8004, 0x13); },
         {{"Unit", "Interpolation", "x100", "x800"}, {"Unit", "Min. edge", "a. 45ns", "c. 181ns"}}},
        {"the interpolation code no item has",
         0,
         [](ParameterBlock& b) { PutByte(b, 0x8004, 4); },
         {{"Unit", "Interpolation", "x100", "4"}}},
        // The unit keeps its own firmware version: no row, not even for the byte no text shows.
        {"OS version, which the unit keeps",
         0,
         [](ParameterBlock& b) { Put32(b, 0x8008, 0xFF030201); },
         {}},
        {"OS version beside a setting",
         0,
         [](ParameterBlock& b) {
             Put32(b, 0x8008, 0x030201);
             Put32(b, 0x8070, 3);
         },
         {{"CN3", "Num. / Den.", "1 / 1", "1 / 3"}}},
        {"a register nothing decodes",
         0,
         [](ParameterBlock& b) { Put32(b, 0x8200, 0xBEEF); },
         {{"Unit", "Register 0x8200", "0x00000000", "0x0000BEEF"}}},
        {"a command register",
         0,
         [](ParameterBlock& b) { Put32(b, 0x80F4, 1); },
         {{"Unit", "Register 0x80F4", "0x00000000", "0x00000001"}}},
        {"several, in panel order",
         0,
         [](ParameterBlock& b) {
             // Written in the reverse of the expected order, so the rows can only come out in
             // panel order if the compare puts them there.
             Put32(b, 0x8300, 1);
             PutByte(b, 0x8004, 0x03);
             Put32(b, 0x80A4, 3);
             Put32(b, 0x8040, 2);
             PutByte(b, 0x8000, 0x00);
         },
         {{"CN1", "State", "On", "Off"},
          {"CN2", "Num. / Den.", "1 / 1", "1 / 2"},
          {"CN4", "Num. / Den.", "1 / 1", "3 / 1"},
          {"Unit", "Interpolation", "x100", "x800"},
          {"Unit", "Register 0x8300", "0x00000000", "0x00000001"}}},
    };
    for (const Case& c : cases) {
        const ParameterBlock base = BaseBlock();
        ParameterBlock changed = base;
        c.change(changed);
        const ChannelModel current = ModelOf(base, c.unitType);
        EXPECT_EQ(CompareConfiguration(current, changed), c.rows) << c.what;
    }
}

TEST(CompareConfiguration, ADownloadThatChangesNothingListsNothing) {
    for (int unitType : {0, 1, 4, 5}) {
        const ChannelModel current = ModelOf(BaseBlock(), unitType);
        EXPECT_TRUE(CompareConfiguration(current, current.parameterBlock).empty()) << unitType;
    }
    // Brings in varied bytes where BaseBlock is mostly zero; equal registers must give no row
    // whatever they hold.
    const ParameterBlock pattern = PatternBlock(17);
    EXPECT_TRUE(CompareConfiguration(ModelOf(pattern, 0), pattern).empty());
}

TEST(CompareConfiguration, TheCurrentSideIsWhatThePanelShows) {
    // The unit answered a ratio write: the model holds it, the block has not seen it.
    ChannelModel current = ModelOf(BaseBlock(), 0);
    // Sets the decoded value alone; the block inside the model still equals BaseBlock. A compare
    // of block against block would find nothing, so the expected row shows that the current side
    // is read from the model.
    current.connector(3).numerator = 50;
    EXPECT_EQ(CompareConfiguration(current, BaseBlock()),
              (std::vector<SettingChange>{{"CN3", "Num. / Den.", "50 / 1", "1 / 1"}}));
}

}  // namespace
}  // namespace vorn
