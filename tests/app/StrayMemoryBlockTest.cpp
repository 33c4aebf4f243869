#include <array>
#include <cstdint>
#include <string>

#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"
#include "comp/CompTexts.h"

// The unit sends a memory block only in answer to a memory read, and the window takes one only
// as that answer. A response that lost a byte puts the cut out of step, and any 0xA5 in the bytes
// behind it swallows the next 2048 as a block of its own: decoded, it would fill the model with
// values the unit never sent.
namespace vorn::test {
namespace {

using namespace main_ids;

class StrayMemoryBlock : public MainWindowHarness {
  protected:
    static std::array<std::uint8_t, MemoryImageSize> ImageWithCn1Byte(std::uint8_t value) {
        std::array<std::uint8_t, MemoryImageSize> image{};
        image[0] = value;  // register 0x8000, CN1's byte of the connector flags
        return image;
    }
};

TEST_F(StrayMemoryBlock, OneThatNoReadIsOwedIsNeitherDecodedNorSaved) {
    StartLoaded(1, ImageWithCn1Byte(0x01));
    const ChannelModel loaded = window->Model();
    const std::size_t boxes = dialogs.boxes().size();

    feedImage(ImageWithCn1Byte(0x00));
    ticks(0, 3);
    EXPECT_EQ(window->Model().connectorFlags, loaded.connectorFlags);
    EXPECT_EQ(dialogs.boxes().size(), boxes);  // no second "Load Complete!!"
    EXPECT_TRUE(timers.isRunning(0));
    EXPECT_FALSE(timers.isRunning(500));
}

TEST_F(StrayMemoryBlock, OnlyABlockBegunAfterTheReadWasQueuedAnswersIt) {
    StartLoaded();
    // A stray 0xA5 and part of what it swallows are in before the read is asked for.
    const Bytes early = MemoryBlockFrame(std::array<std::uint8_t, MemoryImageSize>{});
    feed(Bytes(early.begin(), early.begin() + 100));
    press(BtnSaveTableMem);
    feed(Bytes(early.begin() + 100, early.end()));
    tick(500);
    EXPECT_TRUE(dialogs.fileFilters().empty()) << "the stray block was offered for saving";
    EXPECT_TRUE(window->Transfer().tableMemorySaveMode);

    // The unit's answer, begun after the read, is offered for saving.
    feed(MemoryBlockFrame(std::array<std::uint8_t, MemoryImageSize>{}));
    tick(500);
    EXPECT_EQ(dialogs.fileFilters().size(), 1u);
}

// A table memory read asked for while Write to MEM runs: its block, saved, stops the transfer
// timer, as the end of every read does; the transfer must still end by its timeout, or the window
// stays busy and every command waits for it for good.
TEST_F(StrayMemoryBlock, ATableMemorySavedInTheMiddleOfATransferLeavesItToEndByTheTimeout) {
    StartLoaded();
    press(BtnCn1);
    press(BtnWriteToMem);  // the question's OK
    tick(500);             // the command goes out
    press(BtnSaveTableMem);
    tick(500);  // the read goes out; the line is idle from here
    dialogs.chooseFile(std::string("unit.mem"));
    feedImage(std::array<std::uint8_t, MemoryImageSize>{});
    tick(500);  // cut and saved: the poll and monitor timers again
    ASSERT_EQ(dialogs.boxes().back().text, std::string(comp_text::TableMemorySaved));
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
