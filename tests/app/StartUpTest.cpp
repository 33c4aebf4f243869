/*
 * Takes the main window from its start to a loaded unit, with the port, timers and dialogs
 * replaced by fakes and the files kept in a directory of the test. Starting opens a port and
 * leaves only transfer timer 500 running; its first tick sends the connect requests, and a later
 * one takes in the memory image. Only then do timers 0 and 50 run. Nothing advances by itself: a
 * test feeds bytes and then ticks the timer that is to handle them.
 */
#include <fstream>
#include <iterator>
#include <string>

#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"

namespace vorn::test {
namespace {

using namespace main_ids;

// Binary mode keeps line endings as they are, so contents compare exactly. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StartUpTest : public MainWindowHarness {};

TEST_F(StartUpTest, ConnectsToTheRememberedPortAndAsksForIdentityAndParameters) {
    Start();

    EXPECT_EQ(port.openedDevices(), std::vector<std::string>{(dir / "COM5").string()});
    // Two spaces stand before the number whatever its length, as "COMPORT=  12" further down
    // shows; it is not padded to a width.
    EXPECT_EQ(ReadFile(dir / "init.cfg"), "COMPORT=  5");
    EXPECT_TRUE(window->Connected());
    // Loading: only the transfer timer runs, the bar counts up to the image size.
    tickExpectingStopped(0);
    tickExpectingStopped(50);
    EXPECT_EQ(timers.period(500), 100);
    EXPECT_TRUE(main.shown(Progress));
    EXPECT_EQ(main.control(Progress).rangeHigh, 2048);
    EXPECT_EQ(main.windowRect(), (Rect{0, 0, 222, 565}));

    ASSERT_TRUE(tick(500));
    EXPECT_EQ(written(), Concat(ConnectFrames()));
}

TEST_F(StartUpTest, LooksAndPortListBeforeAnyUnitAnswers) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Start reads it.
    std::ofstream(dir / "init.cfg") << "COMPORT=  7";
    Start();

    EXPECT_EQ(main.picture(PicStateCn1), "set0/cn1_off");
    EXPECT_EQ(main.picture(BtnCn2), "set0/btn_cn2_normal");
    EXPECT_EQ(main.control(BtnCn2).pressedPicture, "set0/btn_cn2_pressed");
    EXPECT_EQ(main.placement(BtnCn2), (Rect{102, 215, 85, 124}));
    EXPECT_EQ(main.control(BtnMonitor).tooltip, "Monitoring dialog");
    EXPECT_EQ(main.control(BtnOpen).tooltip, "Open VORN-1000 parameters");
    EXPECT_TRUE(main.control(BtnHide).handCursor);
    EXPECT_FALSE(main.control(BtnLogo).handCursor);
    EXPECT_FALSE(main.shown(BtnHide));
    EXPECT_EQ(main.text(EditAddress), "8000");
    EXPECT_EQ(main.text(EditValue), "0");

    // The remembered port first and selected, the rest in number order; nothing looked up yet.
    const auto items = main.lines(ComboPort);
    // Ports 2 to 255 make 254 entries. With 7 moved to the front, ports 2 to 6 take places 1 to 5
    // and port 8 takes place 6.
    ASSERT_EQ(items.size(), 254u);
    EXPECT_EQ(items[0], "COM007  " + (dir / "COM7").string());
    EXPECT_EQ(items[1], "COM002  " + (dir / "COM2").string());
    EXPECT_EQ(items[6], "COM008  " + (dir / "COM8").string());
    EXPECT_EQ(items.back(), "COM255  " + (dir / "COM255").string());
    EXPECT_EQ(main.selected(ComboPort), 0);
    EXPECT_EQ(devices.lookups(), 0);
    EXPECT_EQ(port.openedDevices().back(), (dir / "COM7").string());
}

TEST_F(StartUpTest, FailedOpenShowsNoBoxAndLeavesTheReasonOnTheLinkIndicator) {
    port.failEveryOpen(OpenFailure::InUse);
    Start();

    EXPECT_FALSE(window->Connected());
    EXPECT_TRUE(dialogs.boxes().empty());
    // The expected text comes from the same function the program uses, so this checks where the
    // reason appears and not its wording.
    EXPECT_EQ(main.control(PicLink).tooltip,
              OpenFailureText(OpenFailure::InUse, port.openedDevices().back(), ""));
    // The same reason in the COM panel, shown with it.
    EXPECT_EQ(main.text(LabelLinkReason), main.control(PicLink).tooltip);
    EXPECT_FALSE(main.shown(LabelLinkReason));
    press(BtnCom);
    EXPECT_TRUE(main.shown(LabelLinkReason));
    // The port number is saved only once the port has opened.
    EXPECT_FALSE(std::filesystem::exists(dir / "init.cfg"));
    ASSERT_TRUE(tick(0));
    EXPECT_EQ(main.picture(PicLink), "set0/link_off_0");
    // With the tick above these make six ticks of 50 ms.
    ticks(0, 5);  // 300 ms: the other picture of the pair
    EXPECT_EQ(main.picture(PicLink), "set0/link_off_1");

    port.allowOpens();
    press(BtnConnect);
    EXPECT_TRUE(window->Connected());
    EXPECT_EQ(main.control(PicLink).tooltip, "");
    EXPECT_EQ(main.text(LabelLinkReason), "");
}

TEST_F(StartUpTest, LoadCompleteSetsTheTitleAndRestartsThePollTimers) {
    std::array<std::uint8_t, MemoryImageSize> image{};
    // The image starts at register 0x8000, so its index is the register's offset. The three bytes
    // appear in the title in this order, as 010203.
    image[8] = 0x01;  // OS version bytes of register 0x8008
    image[9] = 0x02;
    image[10] = 0x03;
    Start();
    tick(500);
    // An identification alone leaves the template caption as it is.
    feed({rsp::Identification, 0x56, 0x34, 0x12, 0x00, 0x10, 0x20, 0x30, 0x00});
    tick(500);
    EXPECT_EQ(main.title(), "");

    // Starts as true so that the check below also fails if no box ever appears. The callback runs
    // while the box is open, which proves that polling restarts only after it.
    bool pollRunningInBox = true;
    dialogs.onBox([&](const std::string&) { pollRunningInBox = timers.isRunning(0); });
    feedImage(image);
    tick(500);

    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, "Load Complete!!");
    EXPECT_EQ(dialogs.boxes()[0].buttons, BoxButtons::Ok);
    EXPECT_FALSE(pollRunningInBox);
    EXPECT_EQ(main.title(), "VORN (OS: 010203,IP: 102030)");
    // The same versions beside "Compare", where the compact window's narrow title cuts them.
    EXPECT_EQ(main.text(LabelVersions), "OS 010203 IP 102030");
    EXPECT_EQ(timers.period(0), 50);
    EXPECT_EQ(timers.period(50), 20);
    tickExpectingStopped(500);
    EXPECT_FALSE(main.shown(Progress));
}

TEST_F(StartUpTest, ComPanelChoosesAPortThatOnlyConnectOpens) {
    StartLoaded();
    press(BtnCom);
    EXPECT_EQ(main.windowRect().width, 310);
    EXPECT_TRUE(main.shown(ComboPort));
    EXPECT_TRUE(main.shown(BtnConnect));
    EXPECT_TRUE(main.shown(BtnHide));

    // With port 5 in front, each port above it sits at its number less two, so port 12 is item 10.
    main.setSelected(ComboPort, 10);  // COM012
    press(ComboPort);
    EXPECT_EQ(window->PortNumber(), 12);
    // Still the one open from the start: choosing an item changes the port number but leaves the
    // link alone.
    EXPECT_EQ(port.openedDevices().size(), 1u);

    press(BtnConnect);
    EXPECT_EQ(port.openedDevices().back(), (dir / "COM12").string());
    EXPECT_EQ(ReadFile(dir / "init.cfg"), "COMPORT=  12");
    EXPECT_EQ(main.windowRect().width, 222);
    EXPECT_FALSE(main.shown(ComboPort));
    tick(500);
    EXPECT_EQ(written(), Concat(ConnectFrames()));
}

TEST_F(StartUpTest, ConnectToAPortThatCannotOpenDropsTheOldLink) {
    StartLoaded();
    // Only this port fails, so the loss of the link comes from the attempt to switch and not from
    // the port that was open.
    port.failOpenOf((dir / "COM9").string(), OpenFailure::NoDevice);
    main.setSelected(ComboPort, 7);
    press(ComboPort);
    press(BtnConnect);

    EXPECT_FALSE(window->Connected());
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(dialogs.boxes().size(), 1u);  // only the earlier "Load Complete!!"
    tick(0);
    // A prefix test, because either picture of the blinking pair may be showing.
    EXPECT_EQ(main.picture(PicLink).rfind("set0/link_off_", 0), 0u);
}

TEST_F(StartUpTest, AboutEntryRunsTheAboutBox) {
    Start();
    press(CmdAbout);
    ASSERT_EQ(windows.modalRuns().size(), 1u);
    EXPECT_EQ(windows.modalRuns()[0].which, WindowTemplate::About);
}

}  // namespace
}  // namespace vorn::test
