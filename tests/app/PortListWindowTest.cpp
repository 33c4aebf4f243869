/*
 * Drives the main window through its port panel and checks the port list's text, order and
 * selection against what is plugged in. Devices come and go in the harness's fake, timer ticks
 * make the shown panel look again, and the tests read the combo's lines back. A choice made in the
 * combo goes through the window's port number to the device Connect opens. Because a successful
 * connect reorders the list, a port is looked up by its number and an index holds only until then.
 */
#include <string>

#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"
#include "protocol/PollCycle.h"

namespace vorn::test {
namespace {

using namespace main_ids;

class PortListWindowTest : public MainWindowHarness {
  protected:
    std::string device(int number) const {
        return (dir / ("COM" + std::to_string(number))).string();
    }
    std::string item(int number) const {
        return main.line(ComboPort, window->Ports().IndexOf(number));
    }
    // Sets the index first and sends the combo's command after, so the window handles the command
    // with the new selection in place.
    void choose(int index) {
        main.setSelected(ComboPort, index);
        press(ComboPort);
    }
};

constexpr const char* kById = "usb-FTDI_FT232R_USB_UART_A10KXYZ-if00-port0";

TEST_F(PortListWindowTest, StartLooksUpNoDeviceAndTheHiddenPanelFollowsNothing) {
    devices.plugIn(device(9), kById);
    StartLoaded();
    // A hundred poll ticks are five refresh periods of 20, so a hidden panel that still counted
    // would be caught.
    ticks(PollCycle::PollTimer, 100);
    ticks(PollCycle::MonitorTimer, 100);
    EXPECT_EQ(devices.lookups(), 0);
    EXPECT_EQ(item(9), "COM009  " + device(9));

    // Shown, the list looks at once; hidden again, it stops looking.
    press(BtnCom);
    EXPECT_EQ(devices.lookups(), 1);
    EXPECT_EQ(item(9), "COM009  " + device(9) + "  (present)  " + kById);
    press(BtnHide);
    devices.pullOut(device(9));
    ticks(PollCycle::PollTimer, 100);
    EXPECT_EQ(devices.lookups(), 1);
    // The device is gone, yet the line still says present: a hidden list keeps its last look.
    EXPECT_EQ(item(9), "COM009  " + device(9) + "  (present)  " + kById);
}

// A device plugged in and pulled out while the panel is shown: its item changes within the
// refresh of about a second, on the poll timer when idle and on the transfer timer while loading.
struct Following {
    const char* name;
    bool loaded;
    int timer;
    // One second on either timer: 20 ticks of 50 ms or 10 of 100 ms.
    int ticksPerRefresh;
};

class PortListFollows : public PortListWindowTest,
                        public ::testing::WithParamInterface<Following> {};

TEST_P(PortListFollows, ADeviceThatComesAndGoesWhileThePanelIsShown) {
    const Following& f = GetParam();
    if (f.loaded) {
        StartLoaded();
    } else {
        Start();  // no unit answers: the transfer timer keeps ticking
    }
    press(BtnCom);
    const std::vector<std::string> before = main.lines(ComboPort);

    devices.plugIn(device(9), kById);
    devices.plugIn(device(40));
    // Stops one tick short of the period, after 19 poll or 9 transfer ticks, so the next tick
    // alone must bring the change.
    ticks(f.timer, f.ticksPerRefresh - 1);
    EXPECT_EQ(main.lines(ComboPort), before);
    tick(f.timer);
    EXPECT_EQ(item(9), "COM009  " + device(9) + "  (present)  " + kById);
    EXPECT_EQ(item(40), "COM040  " + device(40) + "  (present)");
    // Only the two ports' lines may differ from before; comparing the whole list also catches a
    // moved or lost line.
    std::vector<std::string> expected = before;
    expected[static_cast<std::size_t>(window->Ports().IndexOf(9))] = item(9);
    expected[static_cast<std::size_t>(window->Ports().IndexOf(40))] = item(40);
    EXPECT_EQ(main.lines(ComboPort), expected);

    devices.pullOut(device(9));
    ticks(f.timer, f.ticksPerRefresh);
    EXPECT_EQ(item(9), "COM009  " + device(9));
    EXPECT_EQ(item(40), "COM040  " + device(40) + "  (present)");
}

INSTANTIATE_TEST_SUITE_P(
    Timers, PortListFollows,
    ::testing::Values(Following{"Idle", true, PollCycle::PollTimer, 20},
                      Following{"Loading", false, PollCycle::TransferTimer, 10}),
    [](const ::testing::TestParamInfo<Following>& row) { return std::string(row.param.name); });

TEST_F(PortListWindowTest, RefreshKeepsTheOperatorsChoiceByItsPort) {
    StartLoaded();
    press(BtnCom);
    choose(window->Ports().IndexOf(12));
    const int chosen = main.selected(ComboPort);

    // The chosen line's own text gains the present mark here, so its old text could not find the
    // choice again.
    devices.plugIn(device(12));
    devices.plugIn(device(3));
    ticks(PollCycle::PollTimer, 20);
    EXPECT_EQ(item(12), "COM012  " + device(12) + "  (present)");
    EXPECT_EQ(main.selected(ComboPort), chosen);
    EXPECT_EQ(window->PortNumber(), 12);

    // No choice stays no choice.
    main.setSelected(ComboPort, -1);
    // Gives the refresh a line to change while nothing is selected.
    devices.pullOut(device(3));
    ticks(PollCycle::PollTimer, 20);
    EXPECT_EQ(main.selected(ComboPort), -1);
}

TEST_F(PortListWindowTest, LastUsedPortFirstAndConnectOpensThePortChosenNotTheIndexsOldPort) {
    StartLoaded();
    press(BtnCom);
    EXPECT_EQ(main.line(ComboPort, 0), "COM005  " + device(5));
    EXPECT_EQ(main.selected(ComboPort), 0);

    // With COM005 in front, COM002 to COM004 take 1 to 3 and COM006 to COM012 take 4 to 10.
    choose(10);
    EXPECT_EQ(main.line(ComboPort, 10), "COM012  " + device(12));
    press(BtnConnect);
    EXPECT_EQ(port.openedDevices().back(), device(12));
    // The load has to finish first, as Connect does nothing while its memory read is owed.
    LoadAfterConnect();

    // Shown again, the port just used heads the list, still chosen; the others keep number order.
    press(BtnCom);
    EXPECT_EQ(main.line(ComboPort, 0), "COM012  " + device(12));
    EXPECT_EQ(main.line(ComboPort, 1), "COM002  " + device(2));
    // COM005 returns to its place by number, which pushes COM006 to COM011 down to 5 to 10.
    EXPECT_EQ(main.line(ComboPort, 4), "COM005  " + device(5));
    EXPECT_EQ(main.line(ComboPort, 10), "COM011  " + device(11));
    EXPECT_EQ(main.line(ComboPort, 11), "COM013  " + device(13));
    EXPECT_EQ(main.selected(ComboPort), 0);

    // The item at the index that held COM012 is COM011 now, and that is what Connect opens.
    choose(10);
    EXPECT_EQ(window->PortNumber(), 11);
    press(BtnConnect);
    EXPECT_EQ(port.openedDevices().back(), device(11));
}

TEST_F(PortListWindowTest, AFailedConnectLeavesTheOrder) {
    StartLoaded();
    port.failOpenOf(device(12), OpenFailure::NoDevice);
    press(BtnCom);
    choose(window->Ports().IndexOf(12));
    press(BtnConnect);
    EXPECT_FALSE(window->Connected());
    // Showing the panel again is when a new order would appear; COM005 still leads, while the
    // choice stays on COM012.
    press(BtnCom);
    EXPECT_EQ(main.line(ComboPort, 0), "COM005  " + device(5));
    EXPECT_EQ(main.line(ComboPort, main.selected(ComboPort)), "COM012  " + device(12));
}

}  // namespace
}  // namespace vorn::test
