#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/IndicatorPace.h"

// A picture goes on screen when it differs from the one shown, 250 ms after the last change at
// the soonest, or at once when the connection state changed.
namespace vorn {
namespace {

using namespace std::chrono_literals;

TEST(IndicatorPace, ChangesAtMostEveryQuarterSecondButAtOnceOnANewState) {
    const IndicatorPace::Clock::time_point t0{1h};
    IndicatorPace pace;
    EXPECT_TRUE(pace.Show(t0, true, "on_0")) << "the first picture";
    EXPECT_FALSE(pace.Show(t0 + 20ms, true, "on_1"));
    EXPECT_FALSE(pace.Show(t0 + 249ms, true, "on_1"));
    EXPECT_FALSE(pace.Show(t0 + 300ms, true, "on_0")) << "already on screen";
    EXPECT_TRUE(pace.Show(t0 + 300ms, true, "on_1"));
    EXPECT_TRUE(pace.Show(t0 + 320ms, false, "off_0")) << "the link was lost";
    EXPECT_FALSE(pace.Show(t0 + 340ms, false, "off_1"));
    EXPECT_TRUE(pace.Show(t0 + 360ms, true, "on_1")) << "connected again";
}

}  // namespace
}  // namespace vorn
