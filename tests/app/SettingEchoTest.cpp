#include <functional>
#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"
#include "app/ParamDlgIds.h"

// The setting commands of the channel panel at window level, ticks by hand: what each entry
// writes, and how the unit's echo of those writes, not the entry, rewrites the panel. The
// end-to-end round trip on vorn-sim keeps one or two of each kind; every other connector and
// setting is here.
namespace vorn::test {
namespace {

using namespace main_ids;
using Dialog = FakeWindowSystem::Window;

struct EchoCase {
    const char* name;
    int connector;  // the button that selects it
    int button;     // the setting button
    std::function<void(Dialog&)> enter;
    std::vector<RegisterWrite> writes;
    int shows;               // the control the echo rewrites
    std::string echoed;      // its text once the unit has echoed the writes
    std::string reselected;  // its text after selecting the connector again
};

// Values typed into the Parameter Setup and "Set Parameter" pressed.
std::function<void(Dialog&)> Typed(const char* left, const char* right,
                                   const char* offset = nullptr) {
    return [=](Dialog& d) {
        d.controls.setText(param_ids::EditLeft, left);
        d.controls.setText(param_ids::EditRight, right);
        if (offset) d.controls.setText(param_ids::EditDivisionOffset, offset);
        d.logic->OnCommand(param_ids::BtnSetParameter);
    };
}

// An item of a combo box of the Parameter Setup chosen, and "Set Parameter" pressed.
std::function<void(Dialog&)> Chosen(int combo, int item) {
    return [=](Dialog& d) {
        d.controls.setSelected(combo, item);
        d.logic->OnCommand(param_ids::BtnSetParameter);
    };
}

constexpr std::uint32_t U32(std::int32_t v) {
    return static_cast<std::uint32_t>(v);
}

class SettingEcho : public MainWindowHarness, public ::testing::WithParamInterface<EchoCase> {};
class SettingCommands : public MainWindowHarness {};

TEST_P(SettingEcho, TheEntryIsWrittenAndTheUnitsEchoRewritesThePanel) {
    const EchoCase& c = GetParam();
    StartLoaded();
    press(c.connector);
    const std::string before = main.text(c.shows);
    windows.script(WindowTemplate::ParameterSetup, c.enter);
    press(c.button);
    ASSERT_EQ(parameterRuns(), 1u);
    EXPECT_EQ(pump(), 1);
    tick(0);
    std::vector<Bytes> frames;
    for (const RegisterWrite& w : c.writes) frames.push_back(WriteFrame(w.address, w.value));
    EXPECT_EQ(written(), Concat(frames));
    // The entry went to the unit; the panel waits for its answer.
    EXPECT_EQ(main.text(c.shows), before);

    // The unit echoes every write with the value it now holds; one frame is cut per tick.
    for (const RegisterWrite& w : c.writes) {
        const bool command = w.address == addr::UpdateNow || w.address == addr::UpdateAtOrigin;
        feedRegister(w.address, command ? 0 : w.value);
    }
    ticks(50, static_cast<int>(c.writes.size()));
    EXPECT_EQ(main.text(c.shows), c.echoed);

    // Drawn again from the model, which the echo has set.
    press(c.connector == BtnCn3 ? BtnCn4 : BtnCn3);
    press(c.connector);
    EXPECT_EQ(main.text(c.shows), c.reselected);
}

using namespace param_ids;

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingEcho,
    ::testing::Values(
        EchoCase{"Cn3RatioUpdateNow",
                 BtnCn3,
                 BtnRatio,
                 Typed("2147483647", "3", "7"),
                 {{0x8074, 2147483647u}, {0x8070, 3}, {0x8080, 7}, {addr::UpdateNow, 0}},
                 BtnRatio,
                 "2147483647 / 3",
                 "2147483647 / 3"},
        EchoCase{"Cn4RatioNegative",
                 BtnCn4,
                 BtnRatio,
                 Typed("-5", "12", "0"),
                 {{0x80A4, U32(-5)}, {0x80A0, 12}, {0x80B0, 0}, {addr::UpdateNow, 0}},
                 BtnRatio,
                 "-5 / 12",
                 "-5 / 12"},
        EchoCase{"Cn2Window",
                 BtnCn2,
                 BtnWindow,
                 Typed("-123", "456"),
                 {{0x8048, U32(-123)}, {0x804C, 456}},
                 BtnWindow,
                 "-123 ~ 456",
                 "-123 ~ 456"},
        EchoCase{"Cn4WindowMinimumAboveMaximum",
                 BtnCn4,
                 BtnWindow,
                 Typed("100", "-100"),
                 {{0x80A8, 100}, {0x80AC, U32(-100)}},
                 BtnWindow,
                 "100 ~ -100",
                 "100 ~ -100"},
        EchoCase{"Cn2PulseShapeZero",
                 BtnCn2,
                 BtnPulse,
                 Typed("0", "0"),
                 {{0x8054, 0}},
                 BtnPulse,
                 "Width : 0, Delay : 0",
                 "Width : 0, Delay : 0"},
        EchoCase{"Cn3PulseShape",
                 BtnCn3,
                 BtnPulse,
                 Typed("12345", "200"),
                 {{0x8084, 0xC8003039}},
                 BtnPulse,
                 "Width : 12345, Delay : 200",
                 "Width : 12345, Delay : 200"},
        // The echo of the home methods names "User Input1" whichever input shows; the panel
        // drawn for CN2 names its own input.
        EchoCase{"Cn2HomeMethodEchoNamesUserInput1",
                 BtnCn2,
                 BtnHome,
                 Chosen(ComboHomeMethod, 2),
                 {{addr::HomeMethods, 0x0200}, {addr::UpdateNow, 0}},
                 BtnHome,
                 "User Input1 Rise & First Z phase",
                 "User Input2 Rise & First Z phase"},
        EchoCase{"Cn2HomeMethodEveryZPhase",
                 BtnCn2,
                 BtnHome,
                 Chosen(ComboHomeMethod, 0),
                 {{addr::HomeMethods, 0x0000}, {addr::UpdateNow, 0}},
                 BtnHome,
                 "Every Z phase",
                 "Every Z phase"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(SettingCommands, NegativePulsesPerRevolutionForCn2FillItsRotaryGroup) {
    StartLoaded();
    press(BtnCn2);
    windows.script(WindowTemplate::ParameterSetup, Typed("-7", "0"));
    press(BtnPulsesPerRev);
    ASSERT_EQ(pump(), 1);
    tick(0);
    EXPECT_EQ(written(), Concat({WriteFrame(0x8060, U32(-7)), WriteFrame(0x8064, 7),
                                 WriteFrame(0x8068, U32(-8)), WriteFrame(0x806C, U32(-3))}));
    const ConnectorRecord& cn2 = window->Model().connector(2);
    EXPECT_EQ(cn2.pulsesPerRevolution, -7);
    EXPECT_EQ(cn2.negativePulsesPerRevolution, 7);
    EXPECT_EQ(cn2.pulsesPerRevolutionMinusOne, -8);
    EXPECT_EQ(cn2.halfPulsesPerRevolution, -3);
    EXPECT_EQ(window->Model().connector(1).pulsesPerRevolution, 0);
}

// On units of the resolution presentation the full panel shows "Home Method" and "pulse per
// revol" for CN2 as well, but they open nothing and write nothing.
TEST_F(SettingCommands, ResolutionUnitsFullPanelRefusesHomeAndPulsesPerRevolutionOnCn2) {
    StartLoaded(5);
    press(BtnLogo);
    main.setSelected(ComboConnector, 1);  // CN02
    press(ComboConnector);
    EXPECT_TRUE(main.shown(BtnHome));
    EXPECT_TRUE(main.shown(BtnPulsesPerRev));
    press(BtnHome);
    press(BtnPulsesPerRev);
    EXPECT_EQ(parameterRuns(), 0u);
    tick(0);
    EXPECT_TRUE(written().empty());

    // CN1 in the same panel has both.
    main.setSelected(ComboConnector, 0);
    press(ComboConnector);
    press(BtnHome);
    EXPECT_EQ(parameterRuns(), 1u);
}

// While no unit is connected the poll timer goes on ticking: a tick takes what was queued from
// the transmit ring without a port to write it to, and a tick that found the ring empty queues an
// idle poll, which the next tick takes again. What was queued meanwhile never reaches the unit.
TEST_F(SettingCommands, PollTicksWhileDisconnectedDrainTheTransmitRing) {
    port.failEveryOpen(OpenFailure::NoDevice);
    Start();
    ASSERT_FALSE(window->Connected());
    press(BtnCn4);
    press(CheckWindowRange);  // written even while disconnected
    tick(0);                  // takes the write
    tick(0);                  // finds the ring empty: queues an idle poll
    tick(0);                  // takes the poll
    EXPECT_TRUE(written().empty());

    port.allowOpens();
    press(BtnConnect);
    ASSERT_TRUE(window->Connected());
    tick(500);
    EXPECT_EQ(written(), Concat(ConnectFrames()));
}

}  // namespace
}  // namespace vorn::test
