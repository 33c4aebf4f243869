#include <gtest/gtest.h>

#include "app/PortListRefresh.h"
#include "protocol/PollCycle.h"

namespace vorn {
namespace {

// How many ticks of one timer, shown all along, make the list due; 0 for never.
int TicksUntilDue(PortListRefresh& refresh, int id, bool shown, int limit = 200) {
    for (int n = 1; n <= limit; ++n) {
        if (refresh.OnTick(id, shown)) return n;
    }
    return 0;
}

TEST(PortListRefresh, AboutOnceASecondOnThePollOrTheTransferTimerWhileShown) {
    struct Case {
        const char* name;
        int timer;
        bool shown;
        int ticks;
    };
    const Case cases[] = {
        {"poll timer, 50 ms", PollCycle::PollTimer, true, 20},
        {"transfer timer, 100 ms", PollCycle::TransferTimer, true, 10},
        {"the monitor timer counts nothing", PollCycle::MonitorTimer, true, 0},
        {"hidden: never", PollCycle::PollTimer, false, 0},
        {"hidden, transfer timer: never", PollCycle::TransferTimer, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortListRefresh refresh;
        EXPECT_EQ(TicksUntilDue(refresh, c.timer, c.shown), c.ticks);
        // And again a period later, not at once.
        if (c.ticks > 0) {
            EXPECT_EQ(TicksUntilDue(refresh, c.timer, c.shown), c.ticks);
        }
    }
}

TEST(PortListRefresh, RestartCountsAfreshAndTicksOfBothTimersAddUp) {
    PortListRefresh refresh;
    for (int n = 0; n < 19; ++n) ASSERT_FALSE(refresh.OnTick(PollCycle::PollTimer, true));
    refresh.Restart();
    EXPECT_EQ(TicksUntilDue(refresh, PollCycle::PollTimer, true), 20);

    // 500 ms of poll ticks and 500 ms of transfer ticks make the second.
    for (int n = 0; n < 10; ++n) ASSERT_FALSE(refresh.OnTick(PollCycle::PollTimer, true));
    for (int n = 0; n < 4; ++n) ASSERT_FALSE(refresh.OnTick(PollCycle::TransferTimer, true));
    EXPECT_TRUE(refresh.OnTick(PollCycle::TransferTimer, true));
}

}  // namespace
}  // namespace vorn
