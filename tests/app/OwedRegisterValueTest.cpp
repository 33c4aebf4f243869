#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"

// The unit sends a register value only for a read or a write of that address, and the window
// takes one only as that answer. A response that lost a byte puts the cut out of step, and a
// 0xAE among the bytes behind it makes a register value of the next six: decoded, CN3's ratio
// would hold a number the unit never had.
namespace vorn::test {
namespace {

using namespace main_ids;

class OwedRegisterValue : public MainWindowHarness {
  protected:
    int cn3Numerator() const { return window->Model().connector(3).numerator; }
};

TEST_F(OwedRegisterValue, OneNoReadOrWriteAskedForChangesNothing) {
    StartLoaded();
    feedRegister(0x8074, 77);  // CN3's numerator
    ticks(50, 2);
    EXPECT_EQ(cn3Numerator(), 0);
}

TEST_F(OwedRegisterValue, OnlyOneBegunAfterTheReadWasQueuedAnswersItAndOnlyOnce) {
    StartLoaded();
    // Bytes out of step that began before the read was asked for.
    const Bytes early = RegisterValueFrame(0x8074, 66);
    feed(Bytes(early.begin(), early.begin() + 3));
    askRegister(0x8074);
    feed(Bytes(early.begin() + 3, early.end()));
    tick(50);
    EXPECT_EQ(cn3Numerator(), 0);

    feedRegister(0x8074, 5);  // the unit's answer
    tick(50);
    EXPECT_EQ(cn3Numerator(), 5);
    feedRegister(0x8074, 9);  // a second answer to the one read
    tick(50);
    EXPECT_EQ(cn3Numerator(), 5);
}

TEST_F(OwedRegisterValue, AWriteIsAnsweredByTheValueTheUnitNowHolds) {
    StartLoaded();
    askRegister(0x8070);  // another address owed meanwhile
    main.setText(EditAddress, "8074");
    main.setText(EditValue, "C");
    press(BtnWrite);
    feedRegister(0x8074, 12);
    tick(50);
    EXPECT_EQ(cn3Numerator(), 12);
}

// The unit's answer lost its last byte, and the next answer's code completed it: the value is
// taken, as it has the address owed, but the bytes behind it are no code, so the window asks for
// that register again and the unit's answer replaces it.
TEST_F(OwedRegisterValue, OneCutShortByItsLostLastByteIsReadAgain) {
    StartLoaded();
    askRegister(0x8074);
    askRegister(0x8078);
    ticks(50, 4);
    port.clearWritten();
    const Bytes cutShort = RegisterValueFrame(0x8074, 3);
    feed(Bytes(cutShort.begin(), cutShort.end() - 1));
    feedRegister(0x8078, 5);
    ticks(50, 10);
    EXPECT_NE(cn3Numerator(), 3) << "the value cut short was taken";
    const Bytes sent = written();
    const Bytes again = Frame(cmd::RegisterRead, BuildRegisterRead(0x8074));
    EXPECT_NE(std::search(sent.begin(), sent.end(), again.begin(), again.end()), sent.end());

    feedRegister(0x8074, 3);
    ticks(50, 2);
    EXPECT_EQ(cn3Numerator(), 3);
}

// Read again only outside a transfer: in the middle of one the unit is working through its
// frames, and the read would wait behind the block.
struct ReadAgainCase {
    const char* name;
    bool transfer;
    std::size_t reads;  // of the register cut short, the first one included
};

void PrintTo(const ReadAgainCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadAgain : public OwedRegisterValue, public ::testing::WithParamInterface<ReadAgainCase> {};

TEST_P(ReadAgain, OnlyWhileNoTransferRuns) {
    const ReadAgainCase& c = GetParam();
    StartLoaded();
    askRegister(0x8074);
    askRegister(0x8078);
    if (c.transfer) {
        press(BtnDownloadTable);
        ASSERT_TRUE(window->Transfer().busy);
    }
    ticks(50, 2);  // both reads go out
    const Bytes cutShort = RegisterValueFrame(0x8074, 3);
    feed(Bytes(cutShort.begin(), cutShort.end() - 1));
    feedRegister(0x8078, 5);
    ticks(50, 40);  // the frames are cut, then the block goes out and whatever waits behind it

    const Bytes sent = written();
    const Bytes read = Frame(cmd::RegisterRead, BuildRegisterRead(0x8074));
    std::size_t reads = 0;
    for (auto at = std::search(sent.begin(), sent.end(), read.begin(), read.end());
         at != sent.end(); at = std::search(at + 1, sent.end(), read.begin(), read.end())) {
        ++reads;
    }
    EXPECT_EQ(reads, c.reads);
    EXPECT_EQ(window->Transfer().busy, c.transfer);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadAgain,
                         ::testing::Values(ReadAgainCase{"Idle", false, 2},
                                           ReadAgainCase{"DuringADownload", true, 1}),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace vorn::test
