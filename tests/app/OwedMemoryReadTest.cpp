#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"
#include "comp/CompTexts.h"

// A memory block goes to the memory read that asked for it, by its kind: table memory is never
// decoded as the unit's configuration, nor the configuration saved as table memory. While a
// memory read is owed, commands that would start another one do nothing.
namespace vorn::test {
namespace {

using namespace main_ids;
using Memory = std::array<std::uint8_t, MemoryImageSize>;

// A parameter memory whose connector flags are CN1's bit alone.
Memory Configuration() {
    Memory m{};
    m[0] = 0x01;
    return m;
}

// Table memory: decoded as a configuration its first word would be connector flags 0x5D5C5B5A,
// and its second half holds 0xA5 codes that, cut out of step, would start blocks of their own.
Memory TableMemory() {
    Memory m{};
    for (std::size_t i = 0; i < m.size(); ++i) m[i] = static_cast<std::uint8_t>(0x5A + i);
    for (std::size_t i = 1024; i < m.size(); i += 97) m[i] = rsp::MemoryBlock;
    return m;
}

class OwedMemoryRead : public MainWindowHarness {
  protected:
    std::size_t sent(std::uint8_t code) const {
        const Bytes w = written();
        return static_cast<std::size_t>(std::count(w.begin(), w.end(), code));
    }
    std::size_t boxesSaying(const std::string& text) const {
        return static_cast<std::size_t>(
            std::count_if(dialogs.boxes().begin(), dialogs.boxes().end(),
                          [&](const auto& box) { return box.text == text; }));
    }
};

TEST_F(OwedMemoryRead, SaveDataFromTableMemPressedTwiceReadsOnceAndDecodesNothing) {
    StartLoaded(1, Configuration());
    press(BtnSaveTableMem);
    press(BtnSaveTableMem);
    tick(500);
    EXPECT_EQ(sent(cmd::ReadTableMemory), 1u);

    dialogs.chooseFile(std::string("unit.mem"));
    feedImage(TableMemory());
    tick(500);
    ASSERT_EQ(dialogs.boxes().back().text, std::string(comp_text::TableMemorySaved));
    // A second block, as two reads would have been answered: nothing asked for it.
    feedImage(TableMemory());
    ticks(0, 3);
    EXPECT_EQ(window->Model().connectorFlags, 0x01u);
    EXPECT_EQ(boxesSaying("Load Complete!!"), 1u);
    EXPECT_EQ(dialogs.fileFilters().size(), 1u);
}

TEST_F(OwedMemoryRead, SaveDataFromTableMemDuringTheLoadDoesNothing) {
    Start();
    tick(500);  // the connect's frames leave
    press(BtnSaveTableMem);
    feedRegister(addr::UnitIdentity, 1u << 16);
    tick(500);
    feedImage(Configuration());
    tick(500);
    EXPECT_EQ(sent(cmd::ReadTableMemory), 0u);
    EXPECT_EQ(dialogs.boxes().back().text, "Load Complete!!");
    EXPECT_EQ(window->Model().connectorFlags, 0x01u);
    EXPECT_TRUE(dialogs.fileFilters().empty()) << "the configuration offered as table memory";
}

// Connect pressed again while the load's block is arriving: the tail of that block, cut after
// a reconnect, would start a false block at one of its 0xA5 bytes.
TEST_F(OwedMemoryRead, ConnectWhileTheLoadsBlockArrivesDoesNothingAndTheLoadCompletes) {
    Start();
    tick(500);
    feedRegister(addr::UnitIdentity, 1u << 16);
    tick(500);
    Memory image = TableMemory();
    image[0] = 0x01;
    image[1] = image[2] = image[3] = 0x00;
    const Bytes block = MemoryBlockFrame(image);
    feed(Bytes(block.begin(), block.begin() + 1200));
    const std::size_t opens = port.openedDevices().size();
    press(BtnConnect);
    EXPECT_EQ(port.openedDevices().size(), opens);
    feed(Bytes(block.begin() + 1200, block.end()));
    tick(500);
    EXPECT_EQ(boxesSaying("Load Complete!!"), 1u);
    EXPECT_EQ(window->Model().connectorFlags, 0x01u);
}

// Once the link is lost nothing is owed: Connect starts afresh.
TEST_F(OwedMemoryRead, ConnectAfterTheLinkWasLostInTheLoadStartsAgain) {
    Start();
    tick(500);
    ticks(500, 60);  // no answer: the watchdog gives up
    ASSERT_FALSE(window->Connected());
    const std::size_t opens = port.openedDevices().size();
    press(BtnConnect);
    EXPECT_EQ(port.openedDevices().size(), opens + 1);
    port.clearWritten();
    LoadAfterConnect(1, Configuration());
    EXPECT_EQ(window->Model().connectorFlags, 0x01u);
}

// "Save data from table mem." pressed while the link is down queues its read; the next connect
// starts with nothing queued, so the unit never answers it ahead of the connect's own read, whose
// block would then be the table memory.
TEST_F(OwedMemoryRead, AReadAskedForWhileTheLinkIsDownNeverReachesTheNextConnect) {
    Start();
    tick(500);
    ticks(500, 60);  // no answer: the watchdog gives up
    ASSERT_FALSE(window->Connected());
    press(BtnSaveTableMem);
    port.clearWritten();
    press(BtnConnect);
    tick(500);
    EXPECT_EQ(written(), Concat(ConnectFrames()));
    EXPECT_FALSE(window->Transfer().tableMemorySaveMode);
    feedRegister(addr::UnitIdentity, 1u << 16);
    tick(500);
    feedImage(Configuration());
    tick(500);
    EXPECT_EQ(window->Model().connectorFlags, 0x01u);
    EXPECT_TRUE(dialogs.fileFilters().empty()) << "a block offered as table memory";
}

// The link is lost with a frame cut in half by the slice: its tail never goes out on the next
// connect, where the unit would take it for frames of its own.
TEST_F(OwedMemoryRead, TheTailOfAFrameALostLinkCutInHalfIsNotSentOnTheNextConnect) {
    StartLoaded();
    for (int i = 0; i < 5; ++i) press(BtnCountClear);  // 70 bytes of register writes
    tick(50);                       // a slice of 64: it ends one byte into the tenth write
    port.raise(IPort::DeviceGone);  // the adapter pulled out
    ASSERT_FALSE(window->Connected());
    port.clearWritten();
    press(BtnConnect);
    tick(500);
    EXPECT_EQ(written(), Concat(ConnectFrames()));
}

// The connect's parameter read waits behind count clears queued meanwhile: a block that comes
// before the read has even left is no answer to it.
TEST_F(OwedMemoryRead, ABlockBeforeItsReadHasLeftIsNoAnswer) {
    Start();
    for (int i = 0; i < 10; ++i) press(BtnCountClear);  // 140 bytes ahead of the connect's
    tick(500);  // the line is quiet: the connect's frames queue behind; one slice goes
    ASSERT_TRUE(window->UnitSession().MemoryReadOwed());
    feedImage(TableMemory());
    tick(500);
    EXPECT_NE(window->Model().connectorFlags, 0x5D5C5B5Au);
    EXPECT_EQ(boxesSaying("Load Complete!!"), 0u);
}

// Connect pressed again on a live link while a frame is half sent: the rest of it goes out ahead
// of the connect's frames, or the unit would take their first bytes for its tail.
TEST_F(OwedMemoryRead, ConnectOnALiveLinkFinishesTheFrameUnderWay) {
    StartLoaded();
    for (int i = 0; i < 5; ++i) press(BtnCountClear);  // 70 bytes of register writes
    tick(50);  // a slice of 64: it ends one byte into the tenth write
    press(BtnConnect);
    ticks(500, 3);
    const Bytes clear = Concat({WriteFrame(0x80FC, 0), WriteFrame(0x80F8, 0)});
    EXPECT_EQ(written(), Concat({clear, clear, clear, clear, clear, Concat(ConnectFrames())}));
}

// A value followed by a stray byte each time: one read again, not one per answer.
TEST_F(OwedMemoryRead, AValueCutShortTimeAfterTimeIsReadAgainOnce) {
    StartLoaded();
    askRegister(0x8074);
    const Bytes answer = Concat({RegisterValueFrame(0x8074, 5), Bytes{0x00}});
    for (int i = 0; i < 4; ++i) {
        feed(answer);
        ticks(0, 4);
    }
    const Bytes w = written();
    const Bytes read = ReadFrame(0x8074);
    std::size_t reads = 0;
    for (auto at = std::search(w.begin(), w.end(), read.begin(), read.end()); at != w.end();
         at = std::search(at + 1, w.end(), read.begin(), read.end())) {
        ++reads;
    }
    EXPECT_EQ(reads, 2u) << "the operator's read and one read again";
}

// The unit may send its identification unasked; after a connect that took none, the first one
// cut in step is taken.
TEST_F(OwedMemoryRead, AnIdentificationAfterALoadThatTookNoneIsTaken) {
    StartLoaded();
    ASSERT_EQ(window->Model().ipVersion, 0);
    feed(Concat({PositionReportFrame({1, 2, 3, 4}), IdentificationFrame(0x240101, 0x230901),
                 PositionReportFrame({1, 2, 3, 4})}));
    ticks(50, 4);
    EXPECT_EQ(window->Model().osVersion, 0x240101);
    EXPECT_EQ(window->Model().ipVersion, 0x230901);
}

}  // namespace
}  // namespace vorn::test
