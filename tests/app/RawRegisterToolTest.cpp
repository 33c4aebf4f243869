/*
 * Checks the raw register tool at two levels: its hex parser alone, and the main window driven
 * through its address and value fields and buttons. A window test starts a loaded unit, sets the
 * fields, presses buttons and ticks, which sends the queued frames that written() then returns.
 * Answers are fed back by hand and show up after further ticks in the result list, and for
 * registers the model knows, in the model too. An answer is listed only while a read of its
 * address is pending.
 */
#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"
#include "app/RawRegisterTool.h"

namespace vorn::test {
namespace {

using namespace main_ids;

struct HexCase {
    const char* name;
    const char* text;
    // nullopt means the text is refused; 0 is a real result.
    std::optional<std::uint32_t> value;
};

class HexParse : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexParse, ReadsLikeTheAddressField) {
    EXPECT_EQ(RawRegisterTool::ParseHex(GetParam().text), GetParam().value) << GetParam().text;
}

// Parsing stops at the first character that is no hex digit, so "12zz" gives 0x12 and "0xzz" gives
// 0, its leading zero being a digit already. "100000000" is one past the 32-bit maximum and is
// refused, not wrapped to 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexParse,
    ::testing::Values(HexCase{"Digits", "8000", 0x8000}, HexCase{"LowerPrefix", "0x80fc", 0x80FC},
                      HexCase{"UpperPrefix", "0X80FC", 0x80FC},
                      HexCase{"LeadingBlanks", "  80Fc", 0x80FC},
                      HexCase{"TrailingText", "12zz", 0x12},
                      HexCase{"ThirtyTwoBits", "ffffffff", 0xFFFFFFFF},
                      HexCase{"PrefixOnly", "0x", 0}, HexCase{"Empty", "", std::nullopt},
                      HexCase{"NoDigit", "zz", std::nullopt}, HexCase{"PrefixThenText", "0xzz", 0},
                      HexCase{"Negative", "-1", std::nullopt},
                      HexCase{"ThirtyThreeBits", "100000000", std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

class RawRegisterToolTest : public MainWindowHarness {};

TEST_F(RawRegisterToolTest, ReadOfAnUnmappedRegisterIsListedAndChangesNoModelField) {
    StartLoaded();
    main.setText(EditAddress, "0x8800");
    press(BtnRead);
    tick(0);
    EXPECT_EQ(written(), ReadFrame(0x8800));

    const ChannelModel before = window->Model();
    feedRegister(0x8804 + 0x10, 1);  // another address first: still pending
    feedRegister(0x8800, 0xFFFFFFFE);
    ticks(50, 2);
    // Each answer takes two lines, the value as a signed decimal and the same bits as hex, so
    // 0xFFFFFFFE reads -2.
    EXPECT_EQ(main.lines(ListResults), (std::vector<std::string>{"-2", "0xfffffffe"}));
    EXPECT_EQ(window->Model().connectorFlags, before.connectorFlags);
    EXPECT_EQ(window->Model().unitTypeCode, before.unitTypeCode);

    feedRegister(0x8800, 5);  // no longer pending
    tick(50);
    EXPECT_EQ(main.lineCount(ListResults), 2);
    press(BtnClear);
    EXPECT_EQ(main.lineCount(ListResults), 0);
}

TEST_F(RawRegisterToolTest, ReadOfAMappedRegisterAlsoUpdatesTheModel) {
    StartLoaded();
    // The ratio button shows the selected connector, so CN3 is chosen before its denominator at
    // 0x8070 is read.
    press(BtnCn3);
    main.setText(EditAddress, "8070");
    press(BtnRead);
    feedRegister(0x8070, 9);
    tick(50);
    EXPECT_EQ(main.lines(ListResults), (std::vector<std::string>{"9", "0x9"}));
    EXPECT_EQ(window->Model().connector(3).denominator, 9);
    EXPECT_EQ(main.text(BtnRatio), "0 / 9");
}

TEST_F(RawRegisterToolTest, WriteMirrorsParameterRegistersOnly) {
    StartLoaded();
    main.setText(EditAddress, "8004");
    main.setText(EditValue, "0x11223344");
    press(BtnWrite);
    main.setText(EditAddress, "8400");
    main.setText(EditValue, "55");
    press(BtnWrite);
    tick(0);
    EXPECT_EQ(written(), Concat({WriteFrame(0x8004, 0x11223344), WriteFrame(0x8400, 0x55)}));
    // The mirror's offset is the address less 0x8000, low byte first: 0x8004 fills bytes 4 to 7,
    // starting with 0x44.
    const auto& block = window->Model().parameterBlock;
    EXPECT_EQ((std::vector<std::uint8_t>(block.begin() + 4, block.begin() + 8)),
              (std::vector<std::uint8_t>{0x44, 0x33, 0x22, 0x11}));
    // Byte 1023 is the top byte of 0x83FC, the register just below 0x8400, so the second write is
    // sent without touching it.
    EXPECT_EQ(block[1023], 0);
}

struct AddressCase {
    const char* text;
    std::optional<std::uint16_t> sent;  // nullopt: READ and WRITE send nothing
    std::uint16_t lowHalf;              // what the frames would have carried
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class RawRegisterAddress : public RawRegisterToolTest,
                           public ::testing::WithParamInterface<AddressCase> {};

TEST_P(RawRegisterAddress, OnlyAddressesOf16BitsAreSent) {
    const AddressCase& c = GetParam();
    StartLoaded();
    const auto blockBefore = window->Model().parameterBlock;
    main.setText(EditAddress, c.text);
    main.setText(EditValue, "12345678");
    press(BtnRead);
    press(BtnWrite);
    tick(0);
    if (c.sent) {
        EXPECT_EQ(written(), Concat({ReadFrame(*c.sent), WriteFrame(*c.sent, 0x12345678)}));
    } else {
        EXPECT_TRUE(written().empty());
        // "18004" cut to 16 bits would be 0x8004, a mirrored register, so the block is compared as
        // well as the frames.
        EXPECT_EQ(window->Model().parameterBlock, blockBefore);
    }
    // A refused address leaves nothing pending: the unit's value for the low half is not listed.
    feedRegister(c.lowHalf, 7);
    ticks(50, 2);
    const std::vector<std::string> listed{"7", "0x7"};
    EXPECT_EQ(main.lines(ListResults), c.sent ? listed : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Addresses, RawRegisterAddress,
                         ::testing::Values(AddressCase{"FFFF", 0xFFFF, 0xFFFF},
                                           AddressCase{"0x83fc", 0x83FC, 0x83FC},
                                           AddressCase{"0000ffff", 0xFFFF, 0xFFFF},
                                           AddressCase{"10000", std::nullopt, 0x0000},
                                           AddressCase{"18004", std::nullopt, 0x8004},
                                           AddressCase{"0x183FC", std::nullopt, 0x83FC},
                                           AddressCase{"ffffffff", std::nullopt, 0xFFFF}),
                         [](const auto& test) { return "Text" + std::string(test.param.text); });

TEST_F(RawRegisterToolTest, TextThatIsNoNumberSendsNothing) {
    StartLoaded();
    main.setText(EditAddress, "register");
    press(BtnRead);
    press(BtnWrite);
    // Now the address is good and the value alone stops the write.
    main.setText(EditAddress, "8000");
    main.setText(EditValue, "none");
    press(BtnWrite);
    ticks(50, 2);
    EXPECT_TRUE(written().empty());
}

TEST_F(RawRegisterToolTest, VersionsAndTestButtons) {
    std::array<std::uint8_t, MemoryImageSize> image{};
    image[8] = 0x56;  // register 0x8008 holds the OS version the identification gives
    image[9] = 0x34;
    image[10] = 0x12;
    Start();
    tick(500);  // the connect frames leave
    // The identification answers the start request, ahead of the connect's other answers.
    feed({rsp::Identification, 0x56, 0x34, 0x12, 0x00, 0x03, 0x02, 0x01, 0x00});
    feedRegister(addr::UnitIdentity, 1u << 16);
    feedImage(image);
    ticks(500, 3);
    // Drops the frames of the connect and load, leaving only what the buttons send for the
    // comparison below.
    port.clearWritten();
    press(BtnVersion);
    EXPECT_EQ(main.lines(ListResults), (std::vector<std::string>{"OS : 563412", "IP : 030201"}));
    press(BtnFirmware);
    EXPECT_EQ(dialogs.boxes().back().text, "OS : 563412");

    press(BtnTest2Idle);
    press(BtnTest1);
    press(BtnTest2);
    tick(0);
    // One tick sends what all three presses queued, and the exact comparison fixes the order and
    // number of the writes, repeated ones to 0x8000 included.
    EXPECT_EQ(written(),
              Concat({WriteFrame(0x8010, 0), WriteFrame(0x8000, 0x84), WriteFrame(0x8000, 0),
                      WriteFrame(0x80FC, 0), WriteFrame(0x8074, 100), WriteFrame(0x80A4, 100),
                      WriteFrame(0x80F8, 0), WriteFrame(0x8000, 0x84)}));
}

}  // namespace
}  // namespace vorn::test
