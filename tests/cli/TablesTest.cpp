/*
 * Runs a unit session's table operations (download, clear, read) without a serial port: a test
 * puts files into the harness's store, connects, feeds the unit's frames by hand and moves time on
 * with ticks. A download follows one order throughout: connect, question, answer, files, first
 * half, its final report, second half, its final report. Expected blocks are not typed out but
 * computed with the comp functions and framed by HalfFrame. TakeWritten hands over what was sent
 * so far, so tests call it after Connect to drop the connect frames and look at table traffic
 * alone. Refused requests share one parameterised test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CliHarness.h"
#include "TestFrames.h"
#include "comp/CompTexts.h"
#include "comp/LaserConversion.h"
#include "comp/PointFile.h"
#include "comp/TableBuild.h"
#include "comp/TableDownload.h"
#include "comp/TableMemoryFile.h"
#include "comp/TableReport.h"
#include "protocol/Frames.h"

namespace vorn::cli::test {
namespace {

using vorn::test::Frame;
using vorn::test::ProgressFrame;

// A slope of half a nanometre per micrometre from -300 mm to +300 mm: a few counts per table
// position, so both sides of the table have entries.
PointList Slope() {
    // Both ends are included, so the loop gives 600000 / 10000 + 1 = 61 points, the count the
    // table event must name. Values run from -150000 to 150000. The count serves as the next free
    // index, so it rises with each row filled.
    PointList points;
    for (std::int32_t position = -300000; position <= 300000; position += 10000) {
        const auto k = static_cast<std::size_t>(points.count++);
        points.positions[k] = position;
        points.values[k] = position / 2;
    }
    return points;
}

// Copies byte for byte, so the CRLF line ends of a calibration text reach the file store
// unchanged.
std::vector<std::uint8_t> BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Five targets 10 mm apart with deviations rising by 0.5 um, as a laser calibration writes them.
std::string CalibrationText() {
    // Seven header lines come before the target count, and five positions and five deviation rows
    // have to agree with that count. std::to_string prints six decimals, so the rows read
    // 0.500000, 1.000000 and so on up to 2.500000.
    std::string text;
    for (int i = 1; i <= 7; ++i) text += "Header line " + std::to_string(i) + "\r\n";
    text += "Targets: 5\r\nTarget positions (mm)\r\n0.0  10.0  20.0  30.0  40.0\r\n";
    text += "DEVIATIONS::\r\nTarget  Run  Deviation(um)\r\n";
    for (int i = 1; i <= 5; ++i)
        text += std::to_string(i) + "  1  " + std::to_string(0.5 * i) + "\r\n";
    return text + "EOF::\r\n";
}

// The source follows from the file's ending: .rtl is read as a laser calibration, anything else as
// a point file. An empty name, as ClearTable passes, also counts as a point file.
CliOptions TableOptions(OperationKind operation, int connector, const std::string& file = {}) {
    CliOptions options = OptionsFor(operation);
    options.connector = connector;
    options.file = file;
    options.source = file.ends_with(".rtl") ? TableSource::Calibration : TableSource::PointFile;
    return options;
}

// Start has to accept the entries and the connector, since its result is dereferenced directly.
// The connector decides the lane the entries take in the block, so the same entries give different
// frames for CN1 and CN2.
Bytes HalfFrame(const TableEntries& entries, int connector, TableHalf half) {
    return Frame(cmd::BlockWrite, TableDownload::Start(entries, connector)->Half(half));
}

// Answers the question, sends both halves with the unit's final reports, and returns the two
// block writes as written.
std::vector<Bytes> DownloadBothHalves(UnitHarness& unit) {
    // Needs a connected unit with its question still open. It leaves the unit just after the
    // second final report, so the caller can check the result at once.
    unit.Session().Answer(true);
    unit.TickUntilIdle();
    std::vector<Bytes> blocks = UnitHarness::CommandFrames(unit.TakeWritten());
    // The second half waits for the first one's final report.
    unit.Feed(ProgressFrame(512));
    // A progress of 512 is no final report. Half a second passes without a second block and
    // without the transfer timing out, which shows that it is the final report that releases the
    // second half, not time.
    unit.Tick(500ms);
    EXPECT_TRUE(unit.TakeWritten().empty());
    unit.Feed(ProgressFrame(rsp::ProgressFinished));
    unit.Tick();
    unit.TickUntilIdle();
    for (Bytes& block : UnitHarness::CommandFrames(unit.TakeWritten()))
        blocks.push_back(std::move(block));
    // Both blocks are out, yet the operation is still open: success depends on the second half's
    // own final report.
    EXPECT_FALSE(unit.Finished());
    unit.Feed(ProgressFrame(rsp::ProgressFinished));
    unit.Tick();
    return blocks;
}

TEST(DownloadTable, BuildsCn2sTableWithCn2sSettingsWritesTheFilesFirstAndSendsItsLane) {
    CliOptions options = TableOptions(OperationKind::DownloadTable, 2, "slope.comp");
    options.reportFile = "report-{unit}.comp";
    options.memFile = "table.mem";
    UnitHarness unit(options);
    unit.files.put("slope.comp", WritePointFile(Slope(), RowOrder::AsListed));
    unit.Connect();
    unit.TakeWritten();

    // CN2's compensation word in the test image: factor 2, distance 16384; x800 of a 20 um
    // scale: 200 nm per count.
    TableEntries expected{};
    // These are the values the session has to pick up from the unit by itself, since the options
    // name only the connector, the file and the outputs.
    BuildSettings settings;
    settings.resolution = 200;
    settings.factor = 2;
    settings.distance = 16384;
    ASSERT_TRUE(BuildFileTable(Slope(), expected, settings));
    // The same slope built with CN1's factor 1 and distance 8192 has to differ. If the two tables
    // were equal, the frame checks below could not tell whether CN2's settings were used.
    TableEntries withCn1s{};
    settings.factor = 1;
    settings.distance = 8192;
    ASSERT_TRUE(BuildFileTable(Slope(), withCn1s, settings));
    ASSERT_NE(expected, withCn1s);

    const std::vector<UnitEvent> events = unit.Session().TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "table");
    // rfind with position 0 matches only at the start of the text, so this is a prefix check. The
    // entry figures that follow are left open.
    EXPECT_EQ(events[0].text.rfind("CN2 table from slope.comp: 61 points, 200 nm per count, "
                                   "factor 2, distance 16384; entries ",
                                   0),
              0u)
        << events[0].text;
    ASSERT_EQ(unit.Session().PendingQuestion(), std::string(comp_text::Proceed));
    EXPECT_TRUE(unit.files.writes().empty()) << "files before the answer";

    const std::vector<Bytes> blocks = DownloadBothHalves(unit);
    // The list is in writing order: the report first, then the table memory. The {unit} in the
    // report name has become ttyUSB0, which keeps the files of several units apart.
    EXPECT_EQ(unit.files.writes(), (std::vector<std::string>{"report-ttyUSB0.comp", "table.mem"}));
    EXPECT_EQ(unit.files.text("report-ttyUSB0.comp"), WriteTableReport(expected));
    EXPECT_EQ(unit.files.bytes("table.mem"), WriteTableMemoryFile(*TableMemoryFor(expected, 2)));
    // Compares whole frames in order, so swapped halves, a wrong lane or an extra block would all
    // show.
    EXPECT_EQ(blocks, (std::vector<Bytes>{HalfFrame(expected, 2, TableHalf::First),
                                          HalfFrame(expected, 2, TableHalf::Second)}));
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Success);
    EXPECT_EQ(unit.Result().text,
              std::string(comp_text::DownloadComplete) + " CN2 table from slope.comp");
}

TEST(DownloadTable, ALaserCalibrationFileIsConvertedWithTheOffsetAndDownloadedForCn1) {
    CliOptions options = TableOptions(OperationKind::DownloadTable, 1, "axis.rtl");
    options.offset = 1000;
    options.yes = true;
    UnitHarness unit(options);
    unit.files.put("axis.rtl", BytesOf(CalibrationText()));
    unit.Connect();
    unit.TakeWritten();
    // With yes set the question is never left open, so nothing here calls Answer.
    EXPECT_FALSE(unit.Session().PendingQuestion().has_value());

    // The conversion gets the settings of CN1 that the unit holds: 200 nm per count, factor 1,
    // distance 8192. The offset of 1000 goes in separately and has to match options.offset, or the
    // expected entries would differ.
    ConversionCopies copies;
    copies.resolution = 200.0f;
    copies.connector = 1;
    copies.factor = 1;
    copies.distance = 8192;
    WorkingTable table;
    LaserConversion conversion;
    ASSERT_TRUE(conversion.Convert("axis.rtl", CalibrationText(), 1000, copies, table).built);

    unit.Tick();  // --yes answers on the next tick
    unit.TickUntilIdle();
    // Only the first half is expected, because no final report is fed and the second half waits
    // for it.
    EXPECT_EQ(UnitHarness::CommandFrames(unit.TakeWritten()),
              std::vector<Bytes>{HalfFrame(table.entries, 1, TableHalf::First)});
}

TEST(DownloadTable, ADryRunWritesTheFilesAndSendsNothing) {
    CliOptions options = TableOptions(OperationKind::DownloadTable, 1, "slope.comp");
    options.dryRun = true;
    options.memFile = "t.mem";
    UnitHarness unit(options);
    unit.files.put("slope.comp", WritePointFile(Slope(), RowOrder::AsListed));
    unit.Connect();
    unit.TakeWritten();
    // A dry run finishes within Connect: no question, no answer and no tick are needed. The table
    // memory file is written all the same.
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Success);
    EXPECT_EQ(unit.Result().text, "CN1 table from slope.comp: nothing sent (--dry-run)");
    EXPECT_EQ(unit.files.writes(), std::vector<std::string>{"t.mem"});
    unit.Tick();
    EXPECT_TRUE(unit.TakeWritten().empty());
}

// Clearing is a download of value-initialised entries. It reads no file and so reports no table
// event, but it asks its question and paces its two halves like any other download, which is why
// DownloadBothHalves serves here too.
TEST(ClearTable, SendsTheAllZeroTableInBothHalves) {
    UnitHarness unit(TableOptions(OperationKind::ClearTable, 1));
    unit.Connect();
    unit.TakeWritten();
    EXPECT_TRUE(unit.Session().TakeEvents().empty());
    const std::vector<Bytes> blocks = DownloadBothHalves(unit);
    EXPECT_EQ(blocks, (std::vector<Bytes>{HalfFrame(TableEntries{}, 1, TableHalf::First),
                                          HalfFrame(TableEntries{}, 1, TableHalf::Second)}));
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().text, std::string(comp_text::DownloadComplete) + " CN1 table cleared");
}

// A request turned down before anything is sent, and a part of what it says.
struct RefusedTable {
    // Becomes the end of the test's name, so it has to be unique in the list and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // The identity value the unit answers with on connect. The cases with (5u << 16) | 3u are
    // refused as a resolution unit, and the one with 0x3 as a unit without tables.
    std::uint32_t identity;
    int connector;
    std::string file;
    std::optional<std::string> text;  // the file's text; nothing: no such file
    std::optional<std::string> scalePitch;
    std::optional<std::string> resolution;
    // Searched for anywhere in the result text, so a case needs to give only the part that tells
    // its refusal from the others.
    std::string says;
};

class RefusedTableRequest : public ::testing::TestWithParam<RefusedTable> {};

// With yes set, only the refusal itself can keep the table from going out. The tick after the
// result shows that no block was merely delayed.
TEST_P(RefusedTableRequest, EndsTheUnitAsRefusedWithNoBlockSent) {
    const RefusedTable& c = GetParam();
    CliOptions options = TableOptions(OperationKind::DownloadTable, c.connector, c.file);
    options.scalePitch = c.scalePitch;
    options.resolution = c.resolution;
    options.yes = true;
    UnitHarness unit(options);
    // A case without text puts no file, which is how the missing file differs from an empty one.
    if (c.text) unit.files.put(c.file, BytesOf(*c.text));
    unit.Connect(c.identity);
    unit.TakeWritten();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Refused);
    EXPECT_NE(unit.Result().text.find(c.says), std::string::npos) << unit.Result().text;
    unit.Tick();
    EXPECT_TRUE(unit.TakeWritten().empty());
}

std::string SlopeText() {
    return WritePointFile(Slope(), RowOrder::AsListed);
}

// The entries a report of the slope's table lists.
TableEntries SlopeEntries() {
    // Uses CN1's settings, so WriteTableReport of these entries is a genuine report of this slope,
    // and the case that passes it off as a point file tests a mistake an operator can make.
    TableEntries entries{};
    BuildSettings settings;
    settings.resolution = 200;
    settings.factor = 1;
    settings.distance = 8192;
    BuildFileTable(Slope(), entries, settings);
    return entries;
}

// Each row changes one thing about a request that would otherwise pass: the unit's identity, the
// connector, an override or the file. The empty braces are the two unset overrides. The lambda
// turns the row's name into the test's name, such as
// Requests/RefusedTableRequest.EndsTheUnitAsRefusedWithNoBlockSent/NoTables.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedTableRequest,
    ::testing::Values(
        RefusedTable{"NoTables", 0x3, 1, "s.comp", SlopeText(), {}, {}, "this unit has none"},
        RefusedTable{"Cn2OfAResolutionUnit",
                     (5u << 16) | 3u,
                     2,
                     "s.comp",
                     SlopeText(),
                     {},
                     {},
                     "CN2 of a resolution unit"},
        RefusedTable{"ScalePitchOfAResolutionUnit",
                     (5u << 16) | 3u,
                     1,
                     "s.comp",
                     SlopeText(),
                     "20",
                     {},
                     "give --resolution NM"},
        RefusedTable{"ResolutionOfAScalePitchUnit",
                     kIdentity,
                     1,
                     "s.comp",
                     SlopeText(),
                     {},
                     "50",
                     "give --scale-pitch UM"},
        RefusedTable{
            "MissingFile", kIdentity, 1, "s.comp", std::nullopt, {}, {}, "Cannot read s.comp"},
        RefusedTable{"PointCount",
                     kIdentity,
                     1,
                     "s.comp",
                     "mode: ,0\n\n\nLine: ,2000\n",
                     {},
                     {},
                     comp_text::PointCountRefused.data()},
        // Files that are no point file would build the all-zero table and wipe the unit's.
        RefusedTable{"TableReportAsPointFile",
                     kIdentity,
                     1,
                     "report.comp",
                     WriteTableReport(SlopeEntries()),
                     {},
                     {},
                     std::string(comp_text::NoPoints) + " report.comp"},
        RefusedTable{"EmptyPointFile",
                     kIdentity,
                     1,
                     "empty.comp",
                     "",
                     {},
                     {},
                     std::string(comp_text::NoPointCount) + " empty.comp"},
        RefusedTable{"OtherText",
                     kIdentity,
                     2,
                     "junk.csv",
                     "serial,pass\r\nA17,yes\r\n",
                     {},
                     {},
                     std::string(comp_text::NoPointCount) + " junk.csv"},
        RefusedTable{"CalibrationFileWithoutTargets",
                     kIdentity,
                     1,
                     "empty.rtl",
                     "",
                     {},
                     {},
                     std::string(comp_text::NoTargets) + " empty.rtl"},
        RefusedTable{"NoPointListed",
                     kIdentity,
                     1,
                     "none.comp",
                     WritePointFile(PointList{}, RowOrder::AsListed),
                     {},
                     {},
                     std::string(comp_text::NoPoints) + " none.comp"},
        // A pitch so fine the resolution truncates to 0: no step can be formed.
        RefusedTable{"BuildOutOfRange",
                     kIdentity,
                     1,
                     "s.comp",
                     SlopeText(),
                     "0.001",
                     {},
                     "Fail! s.comp (entry 0 of the positive side, entry 1023 of the negative side"},
        RefusedTable{"ConversionOutOfRange",
                     kIdentity,
                     1,
                     "a.rtl",
                     CalibrationText(),
                     "0.001",
                     {},
                     "Open data error! a.rtl"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DownloadTable, AReportThatCannotBeWrittenStopsItBeforeTheFirstBlock) {
    CliOptions options = TableOptions(OperationKind::DownloadTable, 1, "slope.comp");
    options.reportFile = "r.comp";
    UnitHarness unit(options);
    unit.files.put("slope.comp", SlopeText());
    unit.files.failWrite("r.comp");
    unit.Connect();
    unit.TakeWritten();
    // The files are written as part of the answer, so the failed write ends the unit here, before
    // a tick could send the first block.
    unit.Session().Answer(true);
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::NotWritten);
    EXPECT_EQ(unit.Result().text,
              std::string(comp_text::TableReportNotSaved) + "\nCannot write r.comp");
    unit.Tick();
    EXPECT_TRUE(unit.TakeWritten().empty());
}

// Uses the clear operation because it needs no file; its blocks go through the same two-half
// transfer.
TEST(DownloadTable, AUnitThatStopsAnsweringInTheSecondHalfFailsTheTransfer) {
    UnitHarness unit(TableOptions(OperationKind::ClearTable, 2));
    unit.Connect();
    unit.Session().Answer(true);
    unit.TickUntilIdle();
    unit.Feed(ProgressFrame(rsp::ProgressFinished));
    unit.Tick();
    unit.TickUntilIdle();
    // The second half is out and no report comes. A wait of 1000 ms is enough to fail the
    // transfer, while the 500 ms in DownloadBothHalves is not.
    unit.Tick(1000ms);
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::TransferFailed);
    EXPECT_EQ(unit.Result().text, comp_text::TransferTimedOut);
}

TEST(ReadTable, WritesTheBlockAsTheUnitSentIt) {
    CliOptions options = OptionsFor(OperationKind::ReadTable);
    options.file = "table-{unit}.mem";
    UnitHarness unit(options);
    unit.Connect();
    unit.TickUntilIdle();
    EXPECT_EQ(UnitHarness::CommandFrames(unit.TakeWritten()),
              std::vector<Bytes>{Frame(cmd::ReadTableMemory)});
    std::array<std::uint8_t, TableMemorySize> memory{};
    // The cast keeps the low byte, so i = 37 gives 259 - 256 = 3. Neighbouring bytes differ by 7,
    // so a lost or shifted byte changes the file.
    for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<std::uint8_t>(i * 7);
    unit.Feed(vorn::test::MemoryBlockFrame(memory));
    unit.Tick();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Success);
    // The file holds the block's data alone, without the frame around it.
    EXPECT_EQ(unit.files.bytes("table-ttyUSB0.mem"),
              std::vector<std::uint8_t>(memory.begin(), memory.end()));
    EXPECT_EQ(unit.Result().text, std::string(comp_text::TableMemorySaved) + " table-ttyUSB0.mem");
}

// Runs two units on the same options: one never gets a block and ends as NoAnswer after 1000 ms,
// the other gets its block but cannot save it. The exit code tells the two apart.
TEST(ReadTable, NoBlockIsNoAnswerAndAFileThatCannotBeWrittenIsNotWritten) {
    CliOptions options = OptionsFor(OperationKind::ReadTable);
    options.file = "t.mem";
    UnitHarness silent(options);
    silent.Connect();
    silent.TickUntilIdle();
    silent.Tick(1000ms);
    ASSERT_TRUE(silent.Finished());
    EXPECT_EQ(silent.Result().code, ExitCode::NoAnswer);
    EXPECT_EQ(silent.Result().text, comp_text::TableMemoryReadTimedOut);

    UnitHarness unwritable(options);
    unwritable.files.failWrite("t.mem");
    unwritable.Connect();
    unwritable.TickUntilIdle();
    unwritable.Feed(vorn::test::MemoryBlockFrame(std::array<std::uint8_t, TableMemorySize>{}));
    unwritable.Tick();
    ASSERT_TRUE(unwritable.Finished());
    EXPECT_EQ(unwritable.Result().code, ExitCode::NotWritten);
}

}  // namespace
}  // namespace vorn::cli::test
