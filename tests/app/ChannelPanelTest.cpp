/*
 * Drives the main window's connector panels through the harness with simulated controls, timers
 * and port, and checks captions, visibility, dialogs and the exact bytes sent. Most tests follow
 * one path: a button opens a parameter dialog, a script answers it, pump() handles the posted
 * result, and a timer tick hands the queued frames to the port. Steps must keep that order,
 * because a script has to be in place before the press that opens its dialog, and written() shows
 * frames only after a tick. Replies from the unit are simulated by feeding register values.
 */
#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"
#include "app/ParamDlgIds.h"

namespace vorn::test {
namespace {

using namespace main_ids;

class ChannelPanelTest : public MainWindowHarness {
  protected:
    // What the operator does in the next Parameter Setup dialog.
    void enterRatio(const char* numerator, const char* denominator, int updateMode) {
        // The script runs later, when the dialog opens and after this method has returned, so the
        // arguments are captured by copy. The copied pointers must still be valid then; the tests
        // pass string literals.
        windows.script(WindowTemplate::ParameterSetup, [=](FakeWindowSystem::Window& w) {
            w.controls.setText(param_ids::EditLeft, numerator);
            w.controls.setText(param_ids::EditRight, denominator);
            w.controls.setSelected(param_ids::ComboUpdateMode, updateMode);
            w.logic->OnCommand(param_ids::BtnSetParameter);
        });
    }
    const FakeControls& lastParameterDialog() const {
        // Needs at least one modal run, as back() on an empty list is undefined. Tests therefore
        // assert parameterRuns() before calling this.
        return windows.modalRuns().back().window->controls;
    }
};

TEST_F(ChannelPanelTest, RatioForCn3UpdatesAtOriginAndTheButtonFollowsTheEcho) {
    StartLoaded();
    main.setWindowRect({30, 20, 222, 565});
    press(BtnCn3);
    ASSERT_EQ(main.text(BtnRatio), "0 / 0");

    enterRatio("1000", "7", 1);
    press(BtnRatio);
    ASSERT_EQ(parameterRuns(), 1u);
    // The dialog is placed relative to the main window: 30 + 200 = 230 across and 20 + 260 = 280
    // down. The vertical offset depends on the button; pulses per revolution uses 145 and
    // compensation 380.
    EXPECT_EQ(lastParameterDialog().windowRect(), (Rect{230, 280, 400, 200}));
    // Applied only once the posted result is handled, after the dialog has closed.
    EXPECT_EQ(window->Model().connector(3).numerator, 0);
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(window->Model().connector(3).numerator, 1000);
    tick(0);

    // Numerator, then denominator, then the two zero writes: the whole sequence is compared, so a
    // change of order or an extra frame fails.
    EXPECT_EQ(written(), Concat({WriteFrame(0x8074, 1000), WriteFrame(0x8070, 7),
                                 WriteFrame(0x8080, 0), WriteFrame(0x80F8, 0)}));
    const auto& block = window->Model().parameterBlock;
    // The block is indexed by the register's offset from 0x8000 and holds values low byte first:
    // 1000 is 0x03E8, so 0xE8 lands at 0x74 and 0x03 at 0x75.
    EXPECT_EQ(block[0x74], 0xE8);
    EXPECT_EQ(block[0x75], 0x03);
    EXPECT_EQ(block[0x70], 7);
    EXPECT_EQ(block[0xF8], 0);  // command registers are never mirrored
    // The caption waits for the unit.
    EXPECT_EQ(main.text(BtnRatio), "0 / 0");
    // The simulated echo of both registers. The caption is redrawn from these on the 50 timer, not
    // from what was typed.
    feedRegister(0x8074, 1000);
    feedRegister(0x8070, 7);
    ticks(50, 2);
    EXPECT_EQ(main.text(BtnRatio), "1000 / 7");
}

TEST_F(ChannelPanelTest, PulsesPerRevolutionForCn2WritesItsRotaryGroup) {
    StartLoaded();
    main.setWindowRect({0, 0, 222, 565});
    press(BtnCn2);
    windows.script(WindowTemplate::ParameterSetup, [](FakeWindowSystem::Window& w) {
        w.controls.setText(param_ids::EditLeft, "1000");
        w.logic->OnCommand(param_ids::BtnSetParameter);
    });
    press(BtnPulsesPerRev);
    ASSERT_EQ(parameterRuns(), 1u);
    EXPECT_EQ(lastParameterDialog().windowRect(), (Rect{200, 145, 400, 200}));
    pump();
    tick(0);
    // One entry of 1000 fills four registers: the count, its negative, the count less one (999)
    // and its half (500).
    EXPECT_EQ(written(), Concat({WriteFrame(0x8060, 1000), WriteFrame(0x8064, -1000),
                                 WriteFrame(0x8068, 999), WriteFrame(0x806C, 500)}));
    EXPECT_EQ(window->Model().connector(2).halfPulsesPerRevolution, 500);
    EXPECT_EQ(window->Model().connector(1).pulsesPerRevolution, 0);
}

TEST_F(ChannelPanelTest, OutputSettingsDoNothingForCn1) {
    StartLoaded();
    press(BtnCn1);
    // The script stays unused when the buttons are ignored. Had Ratio opened a dialog, it would
    // have pressed Set, and both checks below could notice.
    enterRatio("5", "6", 0);
    press(BtnRatio);
    press(BtnWindow);
    press(BtnPulse);
    EXPECT_EQ(parameterRuns(), 0u);
    EXPECT_EQ(pump(), 0);
}

TEST_F(ChannelPanelTest, SettingButtonsNeedAConnectedUnit) {
    // Set before Start(), so that opening the port already fails during start-up.
    port.failEveryOpen(OpenFailure::NoDevice);
    Start();
    press(BtnCn3);
    press(BtnRatio);
    press(BtnType);
    EXPECT_EQ(parameterRuns(), 0u);
}

TEST_F(ChannelPanelTest, ResolutionUnitHidesAndRefusesHomeAndPulsesPerRevolutionOnCn2) {
    StartLoaded(4);
    press(BtnCn2);
    EXPECT_FALSE(main.shown(BtnHome));
    EXPECT_FALSE(main.shown(BtnPulsesPerRev));
    EXPECT_TRUE(main.shown(BtnRatio));
    // press() reaches the handler even though the button is hidden, so this checks the refusal
    // apart from the visibility.
    press(BtnHome);
    press(BtnPulsesPerRev);
    EXPECT_EQ(parameterRuns(), 0u);

    // The same Home button works on CN1, so the refusal belongs to CN2 and not to the unit type as
    // a whole.
    press(BtnCn1);
    press(BtnHome);
    ASSERT_EQ(parameterRuns(), 1u);
}

TEST_F(ChannelPanelTest, UnitIdentityChoosesPresentationAndPictureSet) {
    Start();
    tick(500);
    // Interpolation code 3 ("x800"), minimum edge item 2, unit type 5.
    feedRegister(addr::UnitIdentity, 0x00050013);
    tick(500);
    EXPECT_EQ(main.selected(ComboInterpolation), 0);
    EXPECT_EQ(main.selected(ComboMinEdge), 2);
    EXPECT_EQ(main.picture(PicUnitBadge), "set0/badge_resolution");
    EXPECT_EQ(main.text(EditPitch), "100");
    EXPECT_EQ(main.text(LabelPitch), "Resolution (nm)");
    EXPECT_EQ(main.picture(PicStateCn1), "set1/cn1_off");
    EXPECT_EQ(main.picture(BtnCom), "set1/btn_com_normal");
    // 800, 800 lies outside the window even at its full size of 580 by 565, so the button is out
    // of sight and the blank picture is shown.
    EXPECT_EQ(main.placement(BtnCn2), (Rect{800, 800, 85, 124}));
    EXPECT_TRUE(main.shown(PicCn2Blank));
    EXPECT_FLOAT_EQ(window->Model().resolution, 100.0f);

    // Code 4 leaves the combo where it was.
    askRegister(addr::UnitIdentity);
    feedRegister(addr::UnitIdentity, 0x00000004);
    tick(500);
    EXPECT_EQ(main.selected(ComboInterpolation), 0);
    EXPECT_EQ(main.text(EditPitch), "20");
    EXPECT_EQ(main.text(LabelPitch), "Scale pitch (um)");
    EXPECT_EQ(main.picture(PicUnitBadge), "set1/badge_scale");
    EXPECT_FALSE(main.shown(PicCn2Blank));
}

TEST_F(ChannelPanelTest, CompensationCheckBoxDecidesByTheModel) {
    StartLoaded();
    main.setWindowRect({0, 10, 222, 565});
    press(BtnCn2);
    // The box's own mark says "on" already (auto toggling); the model says off.
    main.setChecked(CheckCompensation, true);
    press(CheckCompensation);

    // Each connector has one byte of the flag word. CN2's starts at bit 8 and compensation is bit
    // 5 within it, giving 8 + 5 = 13.
    EXPECT_EQ(window->Model().connectorFlags, 1u << 13);
    EXPECT_EQ(main.text(CheckCompensation), "Compensation (Enabled)");
    ASSERT_EQ(parameterRuns(), 1u);  // the compensation entry follows at once
    EXPECT_EQ(lastParameterDialog().windowRect(), (Rect{200, 390, 400, 200}));
    tick(0);
    // Only the flag word goes out; the compensation dialog had no script, so it added no write.
    EXPECT_EQ(written(), WriteFrame(0x8000, 1u << 13));

    press(CheckCompensation);
    EXPECT_EQ(window->Model().connectorFlags, 0u);
    EXPECT_EQ(main.text(CheckCompensation), "Compensation (Disabled)");
    // Switching off opens no entry dialog, so the count stays at the one from switching on.
    EXPECT_EQ(parameterRuns(), 1u);
}

TEST_F(ChannelPanelTest, WindowRangeWritesTheWordEvenForCn1AndWhileDisconnected) {
    port.failEveryOpen(OpenFailure::NoDevice);
    Start();
    // Start() has already failed to connect by now; this lets the later press of Connect succeed.
    port.allowOpens();
    press(BtnCn1);
    press(CheckWindowRange);
    EXPECT_EQ(window->Model().connectorFlags, 0u);
    press(BtnConnect);
    port.clearWritten();
    press(BtnCn4);
    press(CheckWindowRange);
    // CN4's byte starts at bit 24 and the window range is bit 4 within it: 24 + 4 = 28.
    EXPECT_EQ(window->Model().connectorFlags, 1u << 28);
    EXPECT_EQ(main.text(CheckWindowRange), "Window Range (Enabled)");
    tick(500);
    // CN4's write, then the connect's frames, which wait for a quiet line. The CN1 write
    // (unchanged word) was queued while no port was open: a new connection starts with nothing
    // queued, as the closed port's ticks would have lost it.
    EXPECT_EQ(written(),
              Concat({WriteFrame(0x8000, 1u << 28), Bytes{0x70, 0x6D, 0x04, 0x88, 0x72}}));
}

class CompensationControls : public ChannelPanelTest, public ::testing::WithParamInterface<int> {};

TEST_P(CompensationControls, FollowTheTableFunctionsBitInEveryPanelThatShowsThem) {
    const int unitType = GetParam();
    StartLoaded(unitType);
    for (const int panel : {BtnCn1, BtnCn2, BtnLogo}) {
        press(panel);
        for (const int id :
             {CheckCompensation, BtnClearTable, BtnConvertRtl, BtnOpenTable, BtnDownloadTable}) {
            EXPECT_TRUE(main.shown(id)) << panel << " " << id;
            // Visibility is the same for both types, while bit 0 of the unit type decides
            // enabling: type 0 disables these controls and type 1 enables them.
            EXPECT_EQ(main.enabled(id), (unitType & 1) != 0) << panel << " " << id;
        }
    }
}

// The generator yields UnitType0 and UnitType1; GoogleTest requires such suffixes to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(UnitTypes, CompensationControls, ::testing::Values(0, 1),
                         [](const auto& test) { return "UnitType" + std::to_string(test.param); });

TEST_F(ChannelPanelTest, FullPanelFollowsTheConnectorComboAndHideReturnsToCompact) {
    StartLoaded(4);
    main.setWindowRect({50, 60, 222, 565});
    press(BtnLogo);
    EXPECT_EQ(main.windowRect(), (Rect{50, 60, 580, 565}));
    EXPECT_EQ(main.selected(ComboConnector), 0);
    EXPECT_EQ(main.picture(PicPanel), "set1/header_full");
    EXPECT_FALSE(main.shown(ComboInterpolation));  // resolution units: no interpolation
    EXPECT_TRUE(main.shown(BtnRatio));

    askRegister(0x8070);
    feedRegister(0x8070, 3);  // CN3 denominator while CN1 is selected: no caption change
    tick(0);
    EXPECT_EQ(main.text(BtnRatio), "");
    // The index counts from zero, so 2 means CN3. Setting the selection does not notify the
    // window; the press does, and the denominator fed earlier then appears.
    main.setSelected(ComboConnector, 2);
    press(ComboConnector);
    EXPECT_EQ(main.text(BtnRatio), "0 / 3");
    EXPECT_TRUE(main.shown(BtnHome));  // the full panel keeps every setting control

    press(BtnHide);
    EXPECT_EQ(main.windowRect(), (Rect{50, 60, 222, 565}));
    EXPECT_FALSE(main.shown(BtnHide));
    for (const int id : {BtnRatio, BtnType, ComboConnector, ListResults, EditPitch, BtnSetConfig,
                         ComboPort, StatusLabel}) {
        EXPECT_FALSE(main.shown(id)) << id;
    }
}

TEST_F(ChannelPanelTest, SetConfigWritesTheCombosCodes) {
    StartLoaded(4);
    main.setSelected(ComboInterpolation, 0);  // "x800"
    press(ComboInterpolation);
    main.setSelected(ComboMinEdge, 2);  // "c. 181ns"
    press(ComboMinEdge);
    EXPECT_TRUE(written().empty());
    press(BtnSetConfig);
    tick(0);
    // Exactly one frame is expected, carrying both choices in a single word. A write queued by
    // either combo press would also come out on this tick and fail the comparison.
    EXPECT_EQ(written(), WriteFrame(0x8004, 0x20353));
}

}  // namespace
}  // namespace vorn::test
