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

    // H, O and S ask their own questions; answered No, they leave the latch armed.
    window->PreTranslateKeyDown(Key::Control);
    for (const Key k : {Key::H, Key::O, Key::S}) {
        dialogs.answer(BoxAnswer::No);
        EXPECT_FALSE(window->PreTranslateKeyDown(k));
    }
    EXPECT_EQ(dialogs.boxes().size(), before + 3);
    EXPECT_FALSE(window->PreTranslateKeyDown(Key::C));
    ASSERT_EQ(dialogs.boxes().size(), before + 4);
    EXPECT_EQ(dialogs.boxes().back().text, "Clear counts?");
    tick(0);
    EXPECT_EQ(written(), Concat({WriteFrame(0x80FC, 0), WriteFrame(0x80F8, 0)}));

    window->PreTranslateKeyDown(Key::C);  // disarmed
    EXPECT_EQ(dialogs.boxes().size(), before + 4);
}

// Key-downs in order and how many times "Clear counts?" is asked: Ctrl arms the latch, H, O and
// S keep it, C asks and disarms, any other key (F1 and Esc too) disarms; Enter is swallowed
// before the latch and leaves it as it is.
struct LatchCase {
    const char* name;
    std::vector<Key> keys;
    std::size_t questions;
};

class CtrlLatch : public MainWindowHarness, public ::testing::WithParamInterface<LatchCase> {};

TEST_P(CtrlLatch, AsksOnlyForACAfterCtrlWithNothingButShortcutLettersBetween) {
    StartLoaded();
    const std::size_t before = dialogs.boxes().size();
    std::size_t helpKeys = 0;
    for (const Key key : GetParam().keys) {
        // The other shortcut letters' questions, if they ask, answered No: nothing runs and the
        // latch stays armed. A No left over goes to a later box, which it changes nothing for.
        if (key == Key::H || key == Key::O || key == Key::S) dialogs.answer(BoxAnswer::No);
        // F1 does its own work whatever the latch: the help file, and the key swallowed.
        if (key == Key::F1) {
            ++helpKeys;
            EXPECT_TRUE(window->PreTranslateKeyDown(key));
        } else {
            window->PreTranslateKeyDown(key);
        }
    }
    EXPECT_EQ(dialogs.opened().size(), helpKeys);
    std::size_t questions = 0;
    for (std::size_t i = before; i < dialogs.boxes().size(); ++i) {
        EXPECT_EQ(dialogs.boxes()[i].buttons, BoxButtons::YesNo);
        questions += dialogs.boxes()[i].text == "Clear counts?";
    }
    EXPECT_EQ(questions, GetParam().questions);
}

INSTANTIATE_TEST_SUITE_P(
    KeySequences, CtrlLatch,
    ::testing::Values(LatchCase{"CtrlC", {Key::Control, Key::C}, 1},
                      LatchCase{"COnly", {Key::C}, 0},
                      LatchCase{"CtrlF1C", {Key::Control, Key::F1, Key::C}, 0},
                      LatchCase{"CtrlOtherC", {Key::Control, Key::Other, Key::C}, 0},
                      LatchCase{"CtrlEscC", {Key::Control, Key::Escape, Key::C}, 0},
                      LatchCase{"CtrlEnterC", {Key::Control, Key::Enter, Key::C}, 1},
                      LatchCase{"CtrlHOSC", {Key::Control, Key::H, Key::O, Key::S, Key::C}, 1},
                      LatchCase{"CtrlCC", {Key::Control, Key::C, Key::C}, 1},
                      LatchCase{"CtrlF1CtrlC", {Key::Control, Key::F1, Key::Control, Key::C}, 1},
                      LatchCase{"CtrlCtrlC", {Key::Control, Key::Control, Key::C}, 1}),
    [](const ::testing::TestParamInfo<LatchCase>& c) { return std::string(c.param.name); });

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
