/*
 * Checks the operations that clear or watch the position counts and the one that stores the
 * configuration. They share a pattern: connect, let the queued frames go out, compare them, then
 * feed the unit's reports and tick so the session reads them. Counts come from position reports
 * that the session asks for with an idle poll, while a store is followed through progress reports.
 * Elapsed time matters for watching, where the polling interval and the 1 s timeout run on the
 * harness clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliHarness.h"
#include "TestFrames.h"
#include "comp/CompTexts.h"

namespace vorn::cli::test {
namespace {

using vorn::test::Frame;
using vorn::test::PositionReportFrame;
using vorn::test::ProgressFrame;
using vorn::test::WriteFrame;

TEST(ClearCounts, WritesCountClearThenUpdateAtOriginAndShowsTheCountsOfTheNextReport) {
    UnitHarness unit(OperationKind::ClearCounts);
    unit.Connect();
    unit.TickUntilIdle();
    // Connect took its own frames, so these are all the operation sent, including what went out in
    // Connect's last tick.
    EXPECT_EQ(UnitHarness::CommandFrames(unit.TakeWritten()),
              (std::vector<Bytes>{WriteFrame(addr::CountClear, 0),
                                  WriteFrame(addr::UpdateAtOrigin, 0), Frame(cmd::IdlePoll)}));
    // The second value has a byte for each connector, CN1 in the lowest: 0x01000001 sets CN1 and
    // CN4, which gives true, false, false, true. The counts are not zero on purpose, to show that
    // the text repeats the report and does not assume the clear worked.
    unit.Feed(PositionReportFrame({3, -2, 0, 1}, 0x01000001));
    unit.Tick();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Success);
    EXPECT_EQ(unit.Result().text, "counts cleared: CN1 3  CN2 -2  CN3 0  CN4 1");
    EXPECT_EQ(unit.Result().json.Text(), "{\"counts\":[3,-2,0,1],\"on\":[true,false,false,true]}");
}

// A count of 0 sets no limit, so such a watch goes on until an interrupt or a timeout.
CliOptions WatchOptions(int count) {
    CliOptions options = OptionsFor(OperationKind::WatchCounts);
    options.count = count;
    options.interval = 100ms;
    return options;
}

TEST(WatchCounts, PollsAnIntervalApartOnceEachReportIsInAndPrintsALinePerReport) {
    UnitHarness unit(WatchOptions(3));
    // A resolution unit: CN2 carries no position.
    unit.Connect((5u << 16) | 3u);  // the first poll goes out with the connect's last tick
    unit.Tick();
    EXPECT_EQ(UnitHarness::CommandFrames(unit.TakeWritten()),
              std::vector<Bytes>{Frame(cmd::IdlePoll)});
    unit.Feed(PositionReportFrame({100, 7, 50, 25}));
    unit.Tick();
    std::vector<UnitEvent> events = unit.Session().TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "counts");
    EXPECT_EQ(events[0].text, "CN1 100  CN2 N/A  CN3 50  CN4 25");
    EXPECT_EQ(events[0].json.Text(),
              "{\"counts\":[100,null,50,25],\"on\":[false,false,false,false]}");
    // The next poll an interval after the last one: 20 ms of it have passed.
    unit.Tick(70ms);
    EXPECT_TRUE(unit.TakeWritten().empty());
    // 20, 70 and 10 ms add up to the 100 ms interval; the tick after it leaves time for the poll
    // to reach the port.
    unit.Tick(10ms);
    unit.Tick();
    EXPECT_EQ(UnitHarness::CommandFrames(unit.TakeWritten()),
              std::vector<Bytes>{Frame(cmd::IdlePoll)});
    // No other poll while it is unanswered; once the late report is in, the next goes at once.
    unit.Tick(500ms);
    EXPECT_TRUE(unit.TakeWritten().empty());
    unit.Feed(PositionReportFrame({101, 7, 51, 26}));
    unit.Tick();
    unit.Tick();
    EXPECT_EQ(UnitHarness::CommandFrames(unit.TakeWritten()),
              std::vector<Bytes>{Frame(cmd::IdlePoll)});
    unit.Feed(PositionReportFrame({102, 7, 52, 27}));
    unit.Tick();
    // The first event was taken earlier, so two remain of the three reports, and the third one
    // reaches the count and ends the watch.
    EXPECT_EQ(unit.Session().TakeEvents().size(), 2u);
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Success);
    EXPECT_EQ(unit.Result().text, "3 position reports");
}

TEST(WatchCounts, AnInterruptIsItsNormalEndAndSilenceIsNoAnswer) {
    UnitHarness watched(WatchOptions(0));
    watched.Connect();
    watched.TickUntilIdle();
    watched.Feed(PositionReportFrame({1, 2, 3, 4}));
    watched.Tick();
    // With no limit on the count, an interrupt is the way to stop, so it gives Success here and
    // not Interrupted as it does for a table read.
    watched.Session().Interrupt();
    ASSERT_TRUE(watched.Finished());
    EXPECT_EQ(watched.Result().code, ExitCode::Success);
    EXPECT_EQ(watched.Result().text, "1 position reports");

    UnitHarness silent(WatchOptions(0));
    silent.Connect();
    silent.TickUntilIdle();
    // The poll is out and stays unanswered for the whole 1 s timeout.
    silent.Tick(1000ms);
    ASSERT_TRUE(silent.Finished());
    EXPECT_EQ(silent.Result().code, ExitCode::NoAnswer);
    EXPECT_EQ(silent.Result().text, "No position report from the unit after 0 reports");
}

TEST(StoreConfig, AsksThenStoresAndEndsWithTheFinalReport) {
    UnitHarness unit(OperationKind::StoreConfig);
    unit.Connect();
    unit.TickUntilIdle();
    unit.TakeWritten();
    ASSERT_EQ(unit.Session().PendingQuestion(), std::string(comp_text::Proceed));
    unit.Session().Answer(true);
    // The answer alone puts nothing on the port that this test relies on; the ticks carry the
    // store command out.
    unit.TickUntilIdle();
    EXPECT_EQ(UnitHarness::CommandFrames(unit.TakeWritten()),
              std::vector<Bytes>{Frame(cmd::StoreConfiguration)});
    // A count in a progress report shows that the store is under way; ProgressFinished is what
    // ends it.
    unit.Feed(ProgressFrame(512));
    unit.Tick();
    EXPECT_FALSE(unit.Finished());
    unit.Feed(ProgressFrame(rsp::ProgressFinished));
    unit.Tick();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Success);
    EXPECT_EQ(unit.Result().text,
              std::string(comp_text::DownloadComplete) + " the configuration is stored");
}

TEST(StoreConfig, NoLeavesTheUnitAlone) {
    UnitHarness unit(OperationKind::StoreConfig);
    unit.Connect();
    unit.TickUntilIdle();
    unit.TakeWritten();
    unit.Session().Answer(false);
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Declined);
    // Ticks once after the end, so that a store command left in the queue would show up in the
    // output.
    unit.Tick();
    EXPECT_TRUE(unit.TakeWritten().empty());
}

}  // namespace
}  // namespace vorn::cli::test
