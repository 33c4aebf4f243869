#include <array>
#include <cstdint>

#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"

// Bytes out of step when the watchdog finds the link lost: a response that lost its last byte
// leaves the window waiting for one more, and whatever it had not cut would take the next
// connect's answers for its own. Gone with the link, the unit loads again at once.
namespace vorn::test {
namespace {

using namespace main_ids;

class OutOfStep : public MainWindowHarness {};

TEST_F(OutOfStep, WhatWasLeftUncutWhenTheWatchdogLostTheLinkIsGoneAndTheNextConnectLoads) {
    StartLoaded();
    const Bytes report = PositionReportFrame({1, 2, 3, 4});
    feed(Bytes(report.begin(), report.end() - 1));
    for (int i = 0; i < 100 && window->Connected(); ++i) tick(50);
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
}

}  // namespace
}  // namespace vorn::test
