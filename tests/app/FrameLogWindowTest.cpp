#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "app/CFrameLogDlg.h"
#include "app/FrameLogIds.h"
#include "app/MainWindowIds.h"
#include "platform/fake/FakeClock.h"

// The frame log window at window level: the "Frame log" button of the COM panel shows it beside
// the main window with every frame so far; while shown its timer appends only what is new, and
// the list never holds more than the log's ring.
namespace vorn::test {
namespace {

using frame_log_ids::ListFrames;

std::vector<std::string> Lines(const FakeControls& controls) {
    std::vector<std::string> lines;
    for (int i = 0; i < controls.lineCount(ListFrames); ++i)
        lines.push_back(controls.line(ListFrames, i));
    return lines;
}

bool Has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

class FrameLogWindow : public MainWindowHarness {
  protected:
    FakeWindowSystem::Window* logWindow() { return windows.modeless(WindowTemplate::FrameLog); }
    FakeControls& frames() { return logWindow()->controls; }
    bool followTick() { return logWindow()->timers.tick(CFrameLogDlg::FollowTimer); }
};

TEST_F(FrameLogWindow, TheButtonShowsEveryFrameSoFarBesideTheMainWindow) {
    StartLoaded();
    EXPECT_EQ(logWindow(), nullptr);  // built the first time it is asked for
    main.setWindowRect({10, 20, 440, 565});
    press(main_ids::BtnFrameLog);
    ASSERT_NE(logWindow(), nullptr);
    EXPECT_TRUE(frames().windowShown());
    EXPECT_EQ(frames().windowRect(), (Rect{458, 20, 820, 420}));

    // The start-up's frames in the order they were queued and cut (the fake port reports no
    // writes, so a sent frame's line is written when it is queued): the identity read and the
    // parameter memory read, then the identity's value and the memory block.
    const std::vector<std::string> lines = Lines(frames());
    ASSERT_EQ(lines.size(), window->Frames().Written());
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        if (Has(line, "register read 0x8804 (unit identity)") ||
            Has(line, "register value 0x8804 (unit identity)") ||
            Has(line, "read parameter memory") || Has(line, "memory block, 2048 bytes")) {
            words.push_back(line.substr(11));
        }
    }
    ASSERT_EQ(words.size(), 4u);
    EXPECT_TRUE(Has(words[0], "sent  register read 0x8804 (unit identity)  | 6D 04 88"));
    EXPECT_TRUE(Has(words[1], "sent  read parameter memory  | 72"));
    EXPECT_TRUE(Has(words[2], "recv  register value 0x8804 (unit identity) = 65536"));
    EXPECT_TRUE(Has(words[3], "recv  memory block, 2048 bytes  | A5 00"));
}

TEST_F(FrameLogWindow, WhileShownItAppendsOnlyWhatIsNewAndHiddenNothing) {
    StartLoaded();
    press(main_ids::BtnFrameLog);
    const int shown = frames().lineCount(ListFrames);
    const std::string first = frames().line(ListFrames, 0);
    ASSERT_TRUE(followTick());
    EXPECT_EQ(frames().lineCount(ListFrames), shown);  // nothing new

    feedPositionReport({1234, 0, 0, 0}, 0x1);
    tick(0);
    ASSERT_TRUE(followTick());
    const int now = frames().lineCount(ListFrames);
    ASSERT_GT(now, shown);
    EXPECT_EQ(frames().line(ListFrames, 0), first);  // appended, never filled again
    bool report = false;
    for (int i = shown; i < now; ++i) {
        report = report || Has(frames().line(ListFrames, i),
                               "recv  position report CN1 1234 CN2 0 CN3 0 CN4 0, on CN1");
    }
    EXPECT_TRUE(report);

    // Closed, it stops following; shown again, it catches up.
    logWindow()->logic->OnCommand(kIdCancel);
    EXPECT_FALSE(frames().windowShown());
    EXPECT_FALSE(followTick());
    feedPositionReport({5, 0, 0, 0});
    tick(0);
    press(main_ids::BtnFrameLog);
    EXPECT_EQ(static_cast<std::uint64_t>(frames().lineCount(ListFrames)),
              window->Frames().Written());
}

// The list against a small ring: the oldest lines leave it as new ones come.
TEST(FrameLogList, NeverHoldsMoreThanTheRing) {
    FakeClock clock;
    FrameLog log(clock.source(), 3);
    CFrameLogDlg dlg(log);
    FakeControls controls;
    FakeTimers timers;
    dlg.Attach(controls, timers);
    dlg.OnInitDialog();
    const auto progress = [&](std::uint8_t n) {
        log.FrameCut(rsp::ProgressReport, std::vector<std::uint8_t>{n, 0x00});
    };
    progress(1);
    progress(2);
    dlg.ShowBeside({0, 0, 440, 565});
    EXPECT_EQ(controls.lineCount(ListFrames), 2);
    for (std::uint8_t n = 3; n <= 7; ++n) progress(n);
    ASSERT_TRUE(timers.tick(CFrameLogDlg::FollowTimer));
    const std::vector<std::string> lines = Lines(controls);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Has(lines[0], "progress report 5"));
    EXPECT_TRUE(Has(lines[2], "progress report 7"));
}

}  // namespace
}  // namespace vorn::test
