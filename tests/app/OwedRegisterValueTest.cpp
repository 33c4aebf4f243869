#include <algorithm>
#include <cstdint>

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

}  // namespace
}  // namespace vorn::test
