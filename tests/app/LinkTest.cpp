#include <chrono>
#include <string>

#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"

namespace vorn::test {
namespace {

using namespace main_ids;
using namespace std::chrono_literals;

class LinkTest : public MainWindowHarness {
  protected:
    const Bytes ConnectFrames{0x70, 0x6D, 0x04, 0x88, 0x72};
    const Bytes CountClear = Concat({WriteFrame(0x80FC, 0), WriteFrame(0x80F8, 0)});
};

TEST_F(LinkTest, RefusedPermissionShowsTheDialoutRemedyOnTheLinkIndicatorAndNoBox) {
    port.failEveryOpen(OpenFailure::PermissionDenied);
    Start();

    EXPECT_FALSE(window->Connected());
    EXPECT_TRUE(dialogs.boxes().empty());
    const std::string device = (dir / "COM5").string();
    const std::string tip = main.control(PicLink).tooltip;
    EXPECT_EQ(tip, "Permission denied on " + device +
                       ": add your user to the dialout group (sudo usermod -aG dialout $USER) "
                       "and log in again");

    // Pressing Connect again refuses the same way, still without a box.
    press(BtnConnect);
    EXPECT_FALSE(window->Connected());
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(main.control(PicLink).tooltip, tip);
}

TEST_F(LinkTest, LinkLostInTheMiddleOfABurstDropsTheRestAndConnectSendsOnlyTheConnectFrames) {
    StartLoaded();
    port.pace();
    feedPositionReport({1, 2, 3, 4});
    tick(50);       // the watchdog is armed again, and this tick counts one
    ticks(50, 28);  // one counted tick left before the link is taken as lost
    ASSERT_TRUE(window->Connected());

    // Five count clears: 70 bytes, a whole slice and the start of a second.
    for (int i = 0; i < 5; ++i) press(BtnCountClear);
    tick(50);  // the first slice starts; the last counted tick before the loss
    ASSERT_TRUE(window->Connected());
    while (!port.pacerIdle()) {
        tick(50);  // begins while the slice goes out: not counted
        port.runPacer(20ms);
    }
    ASSERT_TRUE(window->Connected());
    const Bytes burst = Concat({CountClear, CountClear, CountClear, CountClear, CountClear});
    ASSERT_EQ(written(), Bytes(burst.begin(), burst.begin() + 64));

    tick(50);  // the second slice is handed over, and the link is lost on the same tick
    EXPECT_FALSE(window->Connected());
    EXPECT_FALSE(port.isOpen());
    port.runPacer(1s);

    press(BtnConnect);
    ASSERT_TRUE(window->Connected());
    tick(500);
    port.runPacer(1s);
    EXPECT_EQ(written(), Concat({Bytes(burst.begin(), burst.begin() + 64), ConnectFrames}));
}

// The connect's parameter memory is owed from the moment its frames go out: Connect pressed again
// would cut the tail of that block into the new connect's answers, so it does nothing.
TEST_F(LinkTest, ConnectWhileTheConnectsParameterMemoryIsOwedDoesNothing) {
    StartLoaded();
    port.pace();
    press(BtnConnect);
    tick(500);
    port.runPacer(11ms);  // two of the five bytes
    ASSERT_EQ(written(), Bytes(ConnectFrames.begin(), ConnectFrames.begin() + 2));

    const std::size_t opens = port.openedDevices().size();
    press(BtnConnect);
    for (int i = 0; i < 5; ++i) {
        tick(500);
        port.runPacer(100ms);
    }
    EXPECT_EQ(port.openedDevices().size(), opens);
    EXPECT_EQ(written(), ConnectFrames);
}

}  // namespace
}  // namespace vorn::test
