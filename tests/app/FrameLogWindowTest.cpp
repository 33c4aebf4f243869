#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "app/FrameLogIds.h"
#include "app/FrameLogTemplate.h"
#include "app/FrameLogWindow.h"
#include "app/MainWindowIds.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeFiles.h"

// The frame log window at window level: the "Frame log" button of the COM panel shows it beside
// the main window with every frame so far; while shown its timer appends only what is new, and
// the list never holds more than the log's ring. On its own against a log of its own: the pause,
// the filter of the polling, the save of what the log holds, and the count of it.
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

class FrameLogWindowTest : public MainWindowHarness {
  protected:
    FakeWindowSystem::Window* logWindow() { return windows.modeless(WindowTemplate::FrameLog); }
    FakeControls& frames() { return logWindow()->controls; }
    bool followTick() { return logWindow()->timers.tick(FrameLogWindow::FollowTimer); }
};

TEST_F(FrameLogWindowTest, TheButtonShowsEveryFrameSoFarBesideTheMainWindow) {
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

TEST_F(FrameLogWindowTest, WhileShownItAppendsOnlyWhatIsNewAndHiddenNothing) {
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
    FrameLogWindow dlg(log);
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
    ASSERT_TRUE(timers.tick(FrameLogWindow::FollowTimer));
    const std::vector<std::string> lines = Lines(controls);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Has(lines[0], "progress report 5"));
    EXPECT_TRUE(Has(lines[2], "progress report 7"));
}

// The window on its own, against a small ring the test writes into.
class FrameLogAlone : public testing::Test {
  protected:
    explicit FrameLogAlone(std::size_t capacity = 8) : log(clock.source(), capacity) {
        dlg.Attach(controls, timers);
        dlg.OnInitDialog();
    }
    void poll() { log.FrameQueued(cmd::IdlePoll, {}); }
    void report(std::uint8_t cn1) {
        std::vector<std::uint8_t> payload(rsp::PositionReportLength, 0x00);
        payload[0] = cn1;
        log.FrameCut(rsp::PositionReport, payload);
    }
    void progress(std::uint8_t n) {
        log.FrameCut(rsp::ProgressReport, std::vector<std::uint8_t>{n, 0x00});
    }
    bool follow() { return timers.tick(FrameLogWindow::FollowTimer); }
    void setHidePolling(bool hide) {
        controls.setChecked(frame_log_ids::CheckHidePolling, hide);
        dlg.OnCommand(frame_log_ids::CheckHidePolling);
    }
    // What the ring holds, each line as the log wrote it.
    std::vector<std::string> held() const {
        std::vector<std::string> lines;
        log.ForEachSince(0, [&](const std::string& line) { lines.push_back(line); });
        return lines;
    }

    FakeClock clock;
    FrameLog log;
    FakeDialogs dialogs;
    FakeFiles files;
    FrameLogWindow dlg{log, dialogs, files};
    FakeControls controls;
    FakeTimers timers;
};

TEST_F(FrameLogAlone, PauseKeepsTheListAsItIsWhileTheLogRecordsAndResumeAppendsWhatCame) {
    progress(1);
    progress(2);
    dlg.ShowBeside({0, 0, 440, 565});
    ASSERT_EQ(Lines(controls).size(), 2u);

    dlg.OnCommand(frame_log_ids::BtnPause);
    EXPECT_TRUE(dlg.Paused());
    EXPECT_EQ(controls.text(frame_log_ids::BtnPause), "Resume");
    // Enough to push the first two out of the ring of eight.
    for (std::uint8_t n = 3; n <= 9; ++n) progress(n);
    ASSERT_TRUE(follow());
    const std::vector<std::string> frozen = Lines(controls);
    ASSERT_EQ(frozen.size(), 2u);
    EXPECT_TRUE(Has(frozen[0], "progress report 1"));
    EXPECT_TRUE(Has(frozen[1], "progress report 2"));
    // What is kept goes on being counted while paused.
    EXPECT_TRUE(controls.text(frame_log_ids::LabelHeld).starts_with("8 lines, "));

    dlg.OnCommand(frame_log_ids::BtnPause);
    EXPECT_FALSE(dlg.Paused());
    EXPECT_EQ(controls.text(frame_log_ids::BtnPause), "Pause");
    EXPECT_EQ(Lines(controls), held());  // at once, without waiting for the timer
    EXPECT_TRUE(Has(Lines(controls).front(), "progress report 2"));
    EXPECT_TRUE(Has(Lines(controls).back(), "progress report 9"));
}

TEST_F(FrameLogAlone, TheFilterLeavesThePollingOutAndBringsItBack) {
    poll();
    report(7);
    progress(1);
    poll();
    report(8);
    progress(2);
    dlg.ShowBeside({0, 0, 440, 565});
    ASSERT_EQ(Lines(controls).size(), 6u);

    setHidePolling(true);
    std::vector<std::string> lines = Lines(controls);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Has(lines[0], "progress report 1"));
    EXPECT_TRUE(Has(lines[1], "progress report 2"));
    // What comes while it is on is filtered as well.
    poll();
    report(9);
    progress(3);
    ASSERT_TRUE(follow());
    lines = Lines(controls);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Has(lines[2], "progress report 3"));

    setHidePolling(false);
    EXPECT_EQ(Lines(controls), held());
}

// Turned on or off while paused, the list is made again from the lines it had reached, and no
// further: the pause holds.
TEST_F(FrameLogAlone, TheFilterWhilePausedStopsWhereThePauseDid) {
    progress(1);
    poll();
    dlg.ShowBeside({0, 0, 440, 565});
    dlg.OnCommand(frame_log_ids::BtnPause);
    progress(2);
    poll();
    ASSERT_TRUE(follow());

    setHidePolling(true);
    std::vector<std::string> lines = Lines(controls);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Has(lines[0], "progress report 1"));
    setHidePolling(false);
    lines = Lines(controls);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Has(lines[1], "idle poll"));

    dlg.OnCommand(frame_log_ids::BtnPause);
    EXPECT_EQ(Lines(controls), held());
}

struct SaveRow {
    const char* name;
    const char* chosen;
    const char* written;
};

class FrameLogSave : public FrameLogAlone, public testing::WithParamInterface<SaveRow> {};

// Whatever the list shows (filtered, paused), the file holds every line the ring holds when the
// name is chosen, one a line.
TEST_P(FrameLogSave, WritesEveryLineTheRingHolds) {
    const SaveRow& row = GetParam();
    for (std::uint8_t n = 1; n <= 6; ++n) {
        poll();
        report(n);
        progress(n);
    }
    dlg.ShowBeside({0, 0, 440, 565});
    setHidePolling(true);
    dlg.OnCommand(frame_log_ids::BtnPause);
    progress(42);

    dialogs.chooseFile(row.chosen);
    dlg.OnCommand(frame_log_ids::BtnSave);
    EXPECT_EQ(dialogs.fileFilters().back(), "Frame log (*.log) | *.log|");
    EXPECT_EQ(dialogs.saveTargets(), std::vector<std::string>{row.written});
    ASSERT_TRUE(files.has(row.written));
    std::string expected;
    for (const std::string& line : held()) expected += line + "\n";
    EXPECT_EQ(files.text(row.written), expected);
    EXPECT_EQ(held().size(), 8u);
    EXPECT_TRUE(Has(held().back(), "progress report 42"));
    EXPECT_NE(expected.find("idle poll"), std::string::npos);
    EXPECT_TRUE(dialogs.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, FrameLogSave,
    testing::Values(SaveRow{"Appended", "/out/frames", "/out/frames.log"},
                    SaveRow{"Kept", "/out/a.log", "/out/a.log"},
                    SaveRow{"OtherCaseAppended", "/out/a.LOG", "/out/a.LOG.log"}),
    [](const testing::TestParamInfo<SaveRow>& r) { return std::string(r.param.name); });

TEST_F(FrameLogAlone, AFailedSaveIsToldAndACancelledOneWritesNothing) {
    progress(1);
    dialogs.chooseFile(std::nullopt);
    dlg.OnCommand(frame_log_ids::BtnSave);
    EXPECT_TRUE(files.writes().empty());
    EXPECT_TRUE(dialogs.boxes().empty());

    files.failWrite("/ro/frames.log");
    dialogs.chooseFile("/ro/frames");
    dlg.OnCommand(frame_log_ids::BtnSave);
    EXPECT_EQ(files.writes(), std::vector<std::string>{"/ro/frames.log"});
    EXPECT_FALSE(files.has("/ro/frames.log"));
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes().back().text, "Frame log save Fail!!\nCannot write /ro/frames.log");
    EXPECT_EQ(dialogs.boxes().back().buttons, BoxButtons::Ok);
}

TEST(FrameLogSaveButton, IsEnabledOnlyWithDialogsAndFiles) {
    FakeClock clock;
    FrameLog log(clock.source());
    FakeDialogs dialogs;
    FakeFiles files;
    FrameLogWindow saving(log, dialogs, files);
    FrameLogWindow plain(log);
    for (FrameLogWindow* dlg : {&saving, &plain}) {
        FakeControls controls;
        FakeTimers timers;
        dlg->Attach(controls, timers);
        dlg->OnInitDialog();
        EXPECT_EQ(controls.enabled(frame_log_ids::BtnSave), dlg == &saving);
    }
}

TEST(FrameLogHeldText, SaysTheLinesAndTheKilobytes) {
    struct Row {
        std::size_t lines;
        std::size_t bytes;
        const char* text;
    };
    const std::vector<Row> rows{
        {0, 0, "0 lines, 0 KB kept"},
        {1, 511, "1 line, 0 KB kept"},
        {2, 512, "2 lines, 1 KB kept"},
        {1834, 217088, "1834 lines, 212 KB kept"},
        {2000, 262144, "2000 lines, 256 KB kept"},
    };
    for (const Row& row : rows) EXPECT_EQ(FrameLogWindow::HeldText(row.lines, row.bytes), row.text);
}

// The label follows the ring, not the list: with the polling left out it still counts it.
TEST_F(FrameLogAlone, TheLabelCountsWhatTheRingHolds) {
    EXPECT_EQ(controls.text(frame_log_ids::LabelHeld), "0 lines, 0 KB kept");
    for (std::uint8_t n = 1; n <= 5; ++n) {
        poll();
        report(n);
    }
    dlg.ShowBeside({0, 0, 440, 565});
    setHidePolling(true);
    ASSERT_TRUE(follow());
    EXPECT_EQ(controls.lineCount(ListFrames), 0);
    EXPECT_EQ(controls.text(frame_log_ids::LabelHeld),
              FrameLogWindow::HeldText(8, log.HeldBytes()));
    EXPECT_GT(log.HeldBytes(), 0u);
}

}  // namespace
}  // namespace vorn::test
