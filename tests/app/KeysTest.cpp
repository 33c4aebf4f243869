#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"

namespace vorn::test {
namespace {

class KeysTest : public MainWindowHarness {};

TEST_F(KeysTest, EnterIsSwallowedAndEscEndsTheWindow) {
    StartLoaded();
    EXPECT_TRUE(window->PreTranslateKeyDown(Key::Enter));
    EXPECT_FALSE(main.ended());
    EXPECT_FALSE(window->PreTranslateKeyDown(Key::Escape));
    press(kIdCancel);  // what the skin does with an Esc that was not swallowed
    EXPECT_TRUE(main.ended());
    EXPECT_EQ(main.result(), kIdCancel);
}

TEST_F(KeysTest, F1OpensTheHelpFile) {
    StartLoaded();
    EXPECT_TRUE(window->PreTranslateKeyDown(Key::F1));
    EXPECT_EQ(dialogs.opened(), std::vector<std::string>{"VORN-1000Manager.chm"});
}

TEST_F(KeysTest, CtrlLatchAsksBeforeClearingCounts) {
    StartLoaded();
    const std::size_t before = dialogs.boxes().size();

    window->PreTranslateKeyDown(Key::Control);
    window->PreTranslateKeyDown(Key::Other);
    window->PreTranslateKeyDown(Key::C);
    EXPECT_EQ(dialogs.boxes().size(), before);

    // H, O and S neither ask nor disarm yet.
    window->PreTranslateKeyDown(Key::Control);
    for (const Key k : {Key::H, Key::O, Key::S}) EXPECT_FALSE(window->PreTranslateKeyDown(k));
    EXPECT_EQ(dialogs.boxes().size(), before);
    EXPECT_FALSE(window->PreTranslateKeyDown(Key::C));
    ASSERT_EQ(dialogs.boxes().size(), before + 1);
    EXPECT_EQ(dialogs.boxes().back().text, "Clear counts?");
    tick(0);
    EXPECT_EQ(written(), Concat({WriteFrame(0x80FC, 0), WriteFrame(0x80F8, 0)}));

    window->PreTranslateKeyDown(Key::C);  // disarmed
    EXPECT_EQ(dialogs.boxes().size(), before + 1);
}

TEST_F(KeysTest, CountClearNeedsAConnectedUnit) {
    port.failEveryOpen(OpenFailure::NoDevice);
    Start();
    window->PreTranslateKeyDown(Key::Control);
    window->PreTranslateKeyDown(Key::C);  // asked and answered Yes, but nothing to clear
    EXPECT_EQ(dialogs.boxes().size(), 1u);
    port.allowOpens();
    press(main_ids::BtnConnect);
    tick(500);
    EXPECT_EQ(written(), Concat(ConnectFrames()));
}

}  // namespace
}  // namespace vorn::test
