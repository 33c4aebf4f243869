#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"
#include "comp/CompTexts.h"
#include "protocol/PollCycle.h"
#include "session/TransferTimeout.h"

// A USB adapter pulled out: the port reports its device gone, and the window goes to the
// disconnected state on that event itself, with no tick of any timer in between.
namespace vorn::test {
namespace {

using namespace main_ids;
using namespace std::chrono_literals;

class PulledAdapter : public MainWindowHarness {
  protected:
    const Bytes ConnectFrames{0x70, 0x6D, 0x04, 0x88, 0x72};
    const Bytes CountClear = Concat({WriteFrame(0x80FC, 0), WriteFrame(0x80F8, 0)});
    static constexpr int kTimeoutTicks =
        static_cast<int>(TransferTimeout::Limit.count() / PollCycle::TransferPeriodMs);

    // Disconnected as after a lost link, without a word.
    void ExpectDisconnected(std::size_t boxesBefore) {
        EXPECT_FALSE(window->Connected());
        EXPECT_FALSE(port.isOpen());
        EXPECT_EQ(main.windowRect().width, 222);
        EXPECT_EQ(main.windowRect().height, 565);
        EXPECT_EQ(dialogs.boxes().size(), boxesBefore);
    }
};

TEST_F(PulledAdapter, TheLinkIsLostOnThePortsEventAndTheRestOfTheSliceIsDropped) {
    StartLoaded();
    press(BtnCom);
    ASSERT_EQ(main.windowRect().width, 310);
    port.pace();
    // 70 bytes: a slice of 64 starts going out, a few of them are on the wire.
    for (int i = 0; i < 5; ++i) press(BtnCountClear);
    tick(0);
    port.runPacer(35ms);
    ASSERT_EQ(written().size(), 4u);
    ASSERT_TRUE(window->Connected());

    const int closesBefore = port.closeCalls();
    const std::size_t boxes = dialogs.boxes().size();
    port.raise(IPort::DeviceGone);
    ExpectDisconnected(boxes);
    EXPECT_EQ(port.closeCalls(), closesBefore + 1);
    tick(0);
    EXPECT_EQ(main.picture(PicLink).rfind("set0/link_off_", 0), 0u) << main.picture(PicLink);

    // The adapter back in, Connect opens it again and sends only the connect frames.
    port.clearWritten();
    press(BtnCom);
    press(BtnConnect);
    ASSERT_TRUE(window->Connected());
    EXPECT_EQ(main.windowRect().width, 222);
    tick(500);
    port.runPacer(1s);
    EXPECT_EQ(written(), ConnectFrames);
}

TEST_F(PulledAdapter, DuringATransferTheLinkGoesAtOnceAndTheTransferEndsByItsTimeout) {
    StartLoaded();
    press(BtnCn1);
    press(BtnWriteToMem);  // the question's OK
    tick(500);             // the command goes out
    ASSERT_TRUE(window->Transfer().transferRunning);

    port.raise(IPort::DeviceGone);
    // The watchdog never fires while a transfer runs; the port's event does.
    EXPECT_FALSE(window->Connected());
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(window->Transfer().busy);
    EXPECT_EQ(main.windowRect().width, 222);

    // Connect waits for the transfer, which ends by its timeout as no answer can come.
    const std::size_t opens = port.openedDevices().size();
    press(BtnConnect);
    EXPECT_EQ(port.openedDevices().size(), opens);
    ticks(500, kTimeoutTicks - 1);
    EXPECT_TRUE(window->Transfer().busy);
    tick(500);
    EXPECT_EQ(dialogs.boxes().back().text, std::string(comp_text::TransferTimedOut));
    EXPECT_FALSE(window->Transfer().busy);

    press(BtnCom);
    press(BtnConnect);
    EXPECT_TRUE(window->Connected());
    EXPECT_TRUE(port.isOpen());
}

// A frame the pull cut short is no frame: the next connect's answers are cut from their first
// byte, so the unit loads as at start-up.
TEST_F(PulledAdapter, AFrameThePullCutShortIsForgottenAndTheNextConnectLoadsTheUnit) {
    StartLoaded();
    const Bytes report = PositionReportFrame({1, 2, 3, 4});
    feed(Bytes(report.begin(), report.begin() + 6));
    port.raise(IPort::DeviceGone);
    ASSERT_FALSE(window->Connected());

    press(BtnCom);
    press(BtnConnect);
    ASSERT_TRUE(window->Connected());
    std::array<std::uint8_t, MemoryImageSize> image{};
    image[0x70] = 8;  // CN3's denominator, then its numerator
    image[0x74] = 3;
    const std::size_t boxes = dialogs.boxes().size();
    tick(500);  // the connect frames leave
    feedRegister(addr::UnitIdentity, 1u << 16);
    tick(500);
    feedImage(image);
    tick(500);
    ASSERT_EQ(dialogs.boxes().size(), boxes + 1);
    EXPECT_EQ(dialogs.boxes().back().text, "Load Complete!!");
    EXPECT_EQ(window->Model().connector(3).numerator, 3);
    EXPECT_EQ(window->Model().connector(3).denominator, 8);
    EXPECT_EQ(window->Model().connector(1).positionCount, 0);
}

// A line error or a break is no lost device: the Parts ignore them, and so does the window.
TEST_F(PulledAdapter, ALineErrorOrABreakLeavesTheLinkAsItIs) {
    StartLoaded();
    press(BtnCom);
    for (const unsigned bits : {IPort::LineError, IPort::Break, IPort::LineError | IPort::Break}) {
        port.raise(bits);
        EXPECT_TRUE(window->Connected()) << bits;
        EXPECT_TRUE(port.isOpen()) << bits;
        EXPECT_EQ(main.windowRect().width, 310) << bits;
    }
    tick(0);
    tick(0);
    EXPECT_EQ(written(), Frame(cmd::IdlePoll));
}

TEST_F(PulledAdapter, ADeviceGoneWhileDisconnectedChangesNothing) {
    port.failEveryOpen(OpenFailure::NoDevice);
    Start();
    press(BtnCom);
    ASSERT_FALSE(window->Connected());
    const int closes = port.closeCalls();
    const std::size_t boxes = dialogs.boxes().size();
    port.raise(IPort::DeviceGone);
    EXPECT_EQ(port.closeCalls(), closes);
    EXPECT_EQ(main.windowRect().width, 310);
    EXPECT_EQ(dialogs.boxes().size(), boxes);
}

}  // namespace
}  // namespace vorn::test
