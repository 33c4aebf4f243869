#include <array>
#include <cstdint>
#include <string>

#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"
#include "comp/CompTexts.h"

// A memory block in the middle of a transfer: the load's own, when Write to MEM is pressed while
// the unit is still loading after Connect, or one made of bytes out of step (a lost byte, a frame
// cut short) from any 0xA5 in the stream. It is decoded like any other and its decode stops the
// transfer timer, as every decode does; the transfer must still end by its timeout, or the window
// stays busy and every command waits for it for good.
namespace vorn::test {
namespace {

using namespace main_ids;

class StrayMemoryBlock : public MainWindowHarness {};

TEST_F(StrayMemoryBlock, InTheMiddleOfATransferItStillEndsByTheTimeoutOnThePollTimersTicks) {
    StartLoaded();
    press(BtnCn1);
    press(BtnWriteToMem);  // the question's OK
    tick(500);             // the command goes out; the line is idle from here
    feedImage(std::array<std::uint8_t, MemoryImageSize>{});
    tick(500);  // cut and decoded: "Load Complete!!", the poll and monitor timers again
    ASSERT_EQ(dialogs.boxes().back().text, "Load Complete!!");
    tickExpectingStopped(500);
    ASSERT_TRUE(window->Transfer().busy);

    // Ten seconds after the line fell idle: 0.2 s of transfer ticks, then poll ticks of 50 ms.
    ticks(0, 195);
    EXPECT_TRUE(window->Transfer().busy);
    ticks(0, 5);
    EXPECT_EQ(dialogs.boxes().back().text, std::string(comp_text::TransferTimedOut));
    EXPECT_FALSE(window->Transfer().busy);
    EXPECT_FALSE(window->Transfer().transferRunning);
}

}  // namespace
}  // namespace vorn::test
