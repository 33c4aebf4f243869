#include <array>
#include <cstdint>
#include <string>

#include "MainWindowHarness.h"

// The window's frame log holds a bounded amount whatever frames come: a memory block alone
// stores 2 KB, so a ring of 2000 lines grew with every load for as long as the tool ran (the
// soak saw the heap in use climb for minutes after the first).
namespace vorn::test {
namespace {

class FrameLogMemoryTest : public MainWindowHarness {
  protected:
    // What the memory blocks held store at the least: their bytes.
    std::size_t heldBlockBytes() {
        std::size_t bytes = 0;
        window->Frames().ForEachSince(0, [&](const std::string& line) {
            if (line.find(" recv  memory block, ") != std::string::npos) {
                bytes += 1 + MemoryImageSize;
            }
        });
        return bytes;
    }
    std::string newestReceived() {
        std::string last;
        window->Frames().ForEachSince(0, [&](const std::string& line) {
            if (line.find(" recv  ") != std::string::npos) last = line;
        });
        return last;
    }
};

TEST_F(FrameLogMemoryTest, ManyMemoryBlocksKeepWhatIsStoredWithinTheBudgetAndTheNewestLines) {
    StartLoaded();
    for (int i = 0; i < 200; ++i) {
        feedImage(std::array<std::uint8_t, MemoryImageSize>{});
        tick(0);
        feedPositionReport({-1 - i, 0, 0, 0});  // the link stays
        tick(0);
    }
    ASSERT_TRUE(window->Connected());
    ASSERT_EQ(dialogs.boxes().back().text, "Load Complete!!");
    // Two hundred blocks are more than the budget holds.
    EXPECT_GT(heldBlockBytes(), 0u);
    EXPECT_LE(heldBlockBytes(), FrameLog::DefaultByteBudget);
    EXPECT_LE(window->Frames().HeldBytes(), FrameLog::DefaultByteBudget);
    EXPECT_NE(newestReceived().find("position report CN1 -200 "), std::string::npos);

    // The short lines that follow are all kept, as the blocks before them leave.
    for (int i = 0; i < 300; ++i) {
        feedPositionReport({i, 0, 0, 0});
        tick(0);
    }
    EXPECT_LE(window->Frames().HeldBytes(), FrameLog::DefaultByteBudget);
    EXPECT_NE(newestReceived().find("position report CN1 299 "), std::string::npos);
    int reports = 0;
    window->Frames().ForEachSince(0, [&](const std::string& line) {
        reports += line.find("recv  position report CN1 -") == std::string::npos &&
                           line.find("recv  position report") != std::string::npos
                       ? 1
                       : 0;
    });
    EXPECT_EQ(reports, 300);
}

}  // namespace
}  // namespace vorn::test
