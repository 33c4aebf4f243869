/*
 * Plays an operator through the special-setting wizard on fake dialogs, controls and timers, then
 * checks how a finished setting changes a ChannelModel. The Wizard helper queues Yes/No answers,
 * picks a use and then signals, and the wizard hands back a SpecialSetting with one optional code
 * per connector. The later tests build such a setting by hand: ApplySpecialSetting writes its
 * codes into the model, and TakeSpecialSetting does so only when the wizard ended with Next Step
 * and the download starts. SpecialSetting is the one thing that joins the two halves, so its
 * indexing and codes must mean the same in both.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/CInSpecial.h"
#include "app/SpecialIds.h"
#include "app/SpecialTemplate.h"
#include "config/ChannelModelOps.h"
#include "fakes/FakeControls.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeTimers.h"
#include "files/ConfigurationCompare.h"
#include "files/ParameterDownload.h"

namespace vorn {
namespace {

using namespace special_ids;

// Left, top, width and height. The opening test expects the wizard at (200, 50), which is 140
// right of and 20 below this corner.
constexpr Rect kMainWindow{60, 30, 440, 565};
// Korean for "Do you need 3 outputs?"; kTwo asks the same about 2. The tests compare the whole
// text, so a change of wording in the wizard must be made here too.
const std::string kThree = "3개의 출력이 필요하십니까?";
const std::string kTwo = "2개의 출력이 필요하십니까?";

// Positions in a signal box, not the codes handed back: positions 0 and 1 give codes 0 and 1, but
// position 2 gives code 3.
constexpr int kAB = 0;  // signal items
constexpr int kUD = 1;
constexpr int kPD = 2;

// One run of the wizard opened beside the main window, with what the operator does in it.
struct Wizard {
    // Attach comes first because OnInitDialog already places and shows the window through the
    // attached controls.
    Wizard() {
        logic.Attach(controls, timers);
        logic.OnInitDialog();
    }
    // The answers are queued before the command because the questions come up, and are answered,
    // inside OnCommand. A first Yes ends the questions, so it needs one answer; a first No needs
    // two.
    void ChooseUse(int use, std::initializer_list<BoxAnswer> answers) {
        for (BoxAnswer a : answers) dialogs.answer(a);
        controls.setSelected(ComboUse, use);
        logic.OnCommand(ComboUse);
    }
    // An item of -1 stands for a box without a selection.
    void ChooseSignal(int combo, int item) {
        controls.setSelected(combo, item);
        logic.OnCommand(combo);
    }
    std::vector<std::string> Asked() const {
        std::vector<std::string> texts;
        for (const auto& box : dialogs.boxes()) texts.push_back(box.text);
        return texts;
    }

    // The fakes are declared before logic, which takes dialogs in its constructor. Members are
    // destroyed in reverse order, so the fakes also outlive it.
    FakeDialogs dialogs;
    FakeControls controls;
    FakeTimers timers;
    CInSpecial logic{dialogs, kMainWindow};
};

class SpecialSettingTest : public ::testing::Test {
  protected:
    Wizard m_wizard;
    // Bound to a member of m_wizard, which therefore has to stay declared above it.
    FakeControls& m_controls = m_wizard.controls;
};

TEST_F(SpecialSettingTest, OpensShortBesideTheMainWindowWithOnlyTheUseRowInView) {
    EXPECT_EQ(m_controls.windowRect(), (Rect{200, 50, 450, 70}));
    EXPECT_TRUE(m_controls.windowShown());
    EXPECT_EQ(m_wizard.logic.Step(), 0);
    EXPECT_TRUE(m_wizard.dialogs.boxes().empty());
    // The template puts the use row, and only it, within the first 70 pixels.
    for (const auto& c : special_template::Controls) {
        const bool inUseRow = c.id == LabelUse || c.id == ComboUse || c.id == BtnCancel;
        // The equality checks both directions: a use-row control reaching below 70 fails, and so
        // does any other control that ends above it. The 500 further down is the height the window
        // grows to.
        EXPECT_EQ(c.where.top + c.where.height <= 70, inUseRow) << c.id;
        EXPECT_LE(c.where.left + c.where.width, 450) << c.id;
        EXPECT_LE(c.where.top + c.where.height, 500) << c.id;
    }
}

TEST_F(SpecialSettingTest, TheAnswersDecideWhichOutputsAreShown) {
    struct Case {
        int use;
        // An initializer_list only refers to its elements, so a Case must not be copied out to
        // outlive the array below.
        std::initializer_list<BoxAnswer> answers;
        std::vector<std::string> asked;
        int outputs;
    };
    // Uses 0 and 3 each appear twice with different answers, which shows that the number of
    // outputs follows the answers and not the use.
    const Case cases[] = {
        {0, {BoxAnswer::Yes}, {kThree}, 3},
        {1, {BoxAnswer::No, BoxAnswer::Yes}, {kThree, kTwo}, 2},
        {2, {BoxAnswer::No, BoxAnswer::No}, {kThree, kTwo}, 1},
        {3, {BoxAnswer::Yes}, {kThree}, 3},
        {3, {BoxAnswer::No, BoxAnswer::No}, {kThree, kTwo}, 1},
        {0, {BoxAnswer::No, BoxAnswer::Yes}, {kThree, kTwo}, 2},
    };
    for (const Case& c : cases) {
        // Each case needs its own wizard, since a use can be chosen only once per run.
        Wizard wizard;
        // The operator moved the short window before choosing; it grows where it now is.
        wizard.controls.setWindowRect({300, 200, 450, 70});
        wizard.ChooseUse(c.use, c.answers);

        for (const auto& box : wizard.dialogs.boxes()) EXPECT_EQ(box.buttons, BoxButtons::YesNo);
        EXPECT_EQ(wizard.Asked(), c.asked) << c.use;
        EXPECT_EQ(wizard.logic.Use(), c.use);
        EXPECT_EQ(wizard.logic.Step(), 1);
        EXPECT_EQ(wizard.logic.Outputs(), c.outputs);
        const FakeControls& controls = wizard.controls;
        EXPECT_FALSE(controls.shown(ComboUse));
        EXPECT_TRUE(controls.shown(LabelSignal));
        EXPECT_TRUE(controls.shown(LabelCn4)) << c.use;
        EXPECT_TRUE(controls.shown(ComboCn4)) << c.use;
        // Outputs are filled from CN4 downwards: one output shows CN4, two add CN3, and three add
        // CN2.
        EXPECT_EQ(controls.shown(LabelCn3), c.outputs >= 2) << c.use;
        EXPECT_EQ(controls.shown(ComboCn3), c.outputs >= 2) << c.use;
        EXPECT_EQ(controls.shown(LabelCn2), c.outputs == 3) << c.use;
        EXPECT_EQ(controls.shown(ComboCn2), c.outputs == 3) << c.use;
        EXPECT_EQ(controls.windowRect(), (Rect{300, 200, 450, 500}));
        EXPECT_FALSE(controls.ended());
    }
}

TEST_F(SpecialSettingTest, TheUseIsChosenOnce) {
    m_wizard.ChooseUse(2, {BoxAnswer::No, BoxAnswer::No});
    // Were this second choice taken, the queued Yes would give three outputs and the first
    // question would be asked again.
    m_wizard.ChooseUse(1, {BoxAnswer::Yes});
    EXPECT_EQ(m_wizard.logic.Use(), 2);
    EXPECT_EQ(m_wizard.logic.Outputs(), 1);
    EXPECT_EQ(m_wizard.Asked(), (std::vector<std::string>{kThree, kTwo}));
}

TEST_F(SpecialSettingTest, EachSignalBoxGivesItsConnectorTheItemsCode) {
    m_wizard.ChooseUse(0, {BoxAnswer::Yes});
    m_wizard.ChooseSignal(ComboCn4, kUD);
    m_wizard.ChooseSignal(ComboCn3, kPD);
    m_wizard.ChooseSignal(ComboCn2, kAB);
    SpecialSetting expected;
    // The index is the connector number less one: CN1 has no box and stays empty, CN2 has A/B as
    // 0, CN3 has P/D as 3, CN4 has U/D as 1.
    expected.signalTypes = {std::nullopt, 0, 3, 1};
    EXPECT_EQ(m_wizard.logic.Result(), expected);

    // The last choice counts; a box without a selection leaves the code it had.
    m_wizard.ChooseSignal(ComboCn3, kAB);
    m_wizard.ChooseSignal(ComboCn4, -1);
    expected.signalTypes = {std::nullopt, 0, 0, 1};
    EXPECT_EQ(m_wizard.logic.Result(), expected);
}

TEST_F(SpecialSettingTest, AnUntouchedBoxHandsBackNothingForItsConnector) {
    m_wizard.ChooseUse(1, {BoxAnswer::No, BoxAnswer::Yes});
    m_wizard.ChooseSignal(ComboCn3, kUD);
    SpecialSetting expected;
    // With two outputs CN4's box is shown but not touched. Its entry must stay empty and not
    // become 0, because 0 is the code for A/B and would overwrite the unit's type.
    expected.signalTypes[2] = 1;
    EXPECT_EQ(m_wizard.logic.Result(), expected);
}

TEST(ApplySpecialSetting, TheCodeGoesIntoTheRecordAndBits2And3OfTheConnectorsByte) {
    ChannelModel model;
    ClearModel(model);
    // Every other bit of the four connector bytes set, so a wrong mask shows.
    model.parameterBlock[0] = 0xF3;
    model.parameterBlock[1] = 0xF3;
    model.parameterBlock[2] = 0xF3;
    model.parameterBlock[3] = 0xF3;
    model.parameterBlock[4] = 0x5A;
    model.connectorFlags = 0x12345678;
    // connector() counts from 1, while the block and signalTypes count from 0. CN2's record says 1
    // although bits 2 and 3 of its byte are clear, so recomputing untouched records from the block
    // would show.
    model.connector(2).signalType = 1;

    SpecialSetting pd;
    pd.signalTypes[2] = 3;  // CN3 "2. P/D"
    ApplySpecialSetting(model, pd);
    EXPECT_EQ(model.connector(3).signalType, 3);
    // Code 3 shifted left by two is 0x0C, and 0xF3 with 0x0C set is 0xFF.
    EXPECT_EQ(model.parameterBlock[2], 0xFF);
    EXPECT_EQ(model.parameterBlock[0], 0xF3);
    EXPECT_EQ(model.parameterBlock[1], 0xF3);
    EXPECT_EQ(model.parameterBlock[3], 0xF3);
    EXPECT_EQ(model.parameterBlock[4], 0x5A);
    EXPECT_EQ(model.connector(2).signalType, 1) << "an untouched connector keeps its type";
    EXPECT_EQ(model.connectorFlags, 0x12345678u) << "the reload takes the word from the block";

    SpecialSetting ab;
    ab.signalTypes[2] = 0;  // then "0. A/B" clears both bits again
    ab.signalTypes[3] = 1;  // CN4 "1. U/D"
    ApplySpecialSetting(model, ab);
    EXPECT_EQ(model.connector(3).signalType, 0);
    EXPECT_EQ(model.parameterBlock[2], 0xF3);
    EXPECT_EQ(model.connector(4).signalType, 1);
    // Code 1 shifted left by two is 0x04, which turns 0xF3 into 0xF7.
    EXPECT_EQ(model.parameterBlock[3], 0xF7);
}

TEST_F(SpecialSettingTest, NextStepAndCancelEndTheWizardAndTheOtherButtonsDoNothing) {
    for (int id : {BtnTest, BtnPrevStep, BtnRestart, ListMessages, kIdOk}) {
        m_wizard.logic.OnCommand(id);
        EXPECT_FALSE(m_controls.ended()) << id;
    }
    EXPECT_TRUE(m_wizard.dialogs.boxes().empty());
    EXPECT_EQ(m_controls.windowRect(), (Rect{200, 50, 450, 70}));

    // No use has been chosen yet, and Next Step ends the wizard all the same.
    m_wizard.logic.OnCommand(BtnNextStep);
    EXPECT_TRUE(m_controls.ended());
    EXPECT_EQ(m_controls.result(), CInSpecial::ResultNextStep);

    for (int id : {BtnCancel, kIdCancel}) {  // the button, and Esc or the close box
        Wizard wizard;
        wizard.logic.OnCommand(id);
        EXPECT_TRUE(wizard.controls.ended()) << id;
        EXPECT_EQ(wizard.controls.result(), CInSpecial::ResultCancel) << id;
    }
}

TEST_F(SpecialSettingTest, EnterIsSwallowedAndEscTakesTheNormalPath) {
    // True means the key goes no further. Enter therefore cannot press a button, while Esc passes
    // on and arrives as kIdCancel.
    EXPECT_TRUE(m_wizard.logic.PreTranslateKeyDown(Key::Enter));
    for (Key key : {Key::Escape, Key::F1, Key::Control, Key::H, Key::Other}) {
        EXPECT_FALSE(m_wizard.logic.PreTranslateKeyDown(key));
    }
    EXPECT_FALSE(m_controls.ended());
}

// The main window's side: what the wizard's end does to the tool's copy of the unit.
class TakeSpecialSettingTest : public ::testing::Test {
  protected:
    TakeSpecialSettingTest() {
        ClearModel(m_model);
        // The record's onFlag is set along with bit 0 of the byte, so record and block agree
        // before the setting is taken.
        m_model.parameterBlock[2] = 0x01;  // CN3 on, TTL A/B
        m_model.connector(3).onFlag = 1;
        m_model.unitTypeCode = 4;
        m_setting.signalTypes[2] = 3;
    }
    ChannelModel m_model;
    SpecialSetting m_setting;
};

TEST_F(TakeSpecialSettingTest, CancelOrAnIgnoredNextStepLeavesTheModelAndBlockAsTheyWere) {
    struct Case {
        const char* what;
        int result;
        bool downloadStarts;
    };
    // Taking the setting needs both Next Step and a started download; these are the three
    // combinations that lack at least one of them.
    const Case cases[] = {
        {"Cancel", CInSpecial::ResultCancel, true},
        {"Cancel while busy", CInSpecial::ResultCancel, false},
        {"Next Step, not connected or busy", CInSpecial::ResultNextStep, false},
    };
    const ChannelModel before = m_model;
    for (const Case& c : cases) {
        EXPECT_FALSE(TakeSpecialSetting(m_model, c.result, m_setting, c.downloadStarts)) << c.what;
        EXPECT_EQ(m_model, before) << c.what;
    }
}

TEST_F(TakeSpecialSettingTest, NextStepThatStartsTheDownloadTakesTheSettingAndSendsTheBlock) {
    const ChannelModel before = m_model;
    // Worked out on a copy, so that m_model is still unchanged when TakeSpecialSetting receives
    // it.
    const std::vector<SettingChange> changes = [&] {
        ChannelModel preview = m_model;
        ApplySpecialSetting(preview, m_setting);
        return CompareConfiguration(before, preview.parameterBlock);
    }();

    const std::optional<ParameterDownload> download =
        TakeSpecialSetting(m_model, CInSpecial::ResultNextStep, m_setting, true);

    ASSERT_TRUE(download.has_value());
    EXPECT_EQ(m_model.connector(3).signalType, 3);
    // The on bit 0x01 is kept and code 3 adds 0x0C, which gives 0x0D.
    EXPECT_EQ(m_model.parameterBlock[2], 0x0D);
    ASSERT_EQ(download->size(), 1u);
    EXPECT_EQ((*download)[0].code, 120);
    // CN3's byte is number 2 of the block, and the block begins two bytes into the payload.
    EXPECT_EQ((*download)[0].payload[2 + 2], 0x0D);
    EXPECT_FALSE(download->StatusLabelText().has_value());
    // What the operator could be shown before it goes: the one setting that changes.
    EXPECT_EQ(changes, (std::vector<SettingChange>{{"CN3", "Signal Type & Direction",
                                                    "Type : TTL A/B, Normal Dir.",
                                                    "Type : TTL P/D, Normal Dir."}}));
}

}  // namespace
}  // namespace vorn
