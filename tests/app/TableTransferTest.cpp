#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "app/ConversionIds.h"
#include "app/MainWindowIds.h"

// The table transfers at window level, ticks by hand: "Download Table", the conversion window's
// request, "Clear Compensation Table", "Write to MEM" and "Save data from table mem.", each with
// its timers, controls and boxes; the two halves and their byte lanes; the table report before
// the first block; the latch; what a refused block, a missing answer and a wrong connector do.
namespace vorn::test {
namespace {

using namespace main_ids;

constexpr const char* kProceed = "진행하시겠습니까?";
constexpr const char* kReportFilter = "Configration (*.comp) | *.comp|";
constexpr const char* kMemoryFilter = "CompTable (*.mem) | *.mem|";
constexpr const char* kDownloadComplete = "Download Complete!!";
constexpr const char* kCn1OrCn2Only = "Compensation table: CN1 or CN2 only!";
constexpr const char* kNoAnswer = "Download Fail!! (no answer)";
constexpr const char* kQueueFull = "Download Fail!! (transmit queue full)";

// A block of 1027 bytes leaves in 64-byte slices, one per tick of the transfer timer.
constexpr int kTicksPerBlock = 17;
// Ten seconds of the transfer timer.
constexpr int kTimeoutTicks = 100;

// Entry i holds i x 5 + 1, so every entry and both halves differ.
TableEntries Pattern() {
    TableEntries e{};
    for (std::size_t i = 0; i < e.size(); ++i) e[i] = static_cast<std::int8_t>(i * 5 + 1);
    return e;
}

std::string ByteList(const TableEntries& entries) {
    std::string text;
    for (std::int8_t e : entries) text += std::to_string(e) + "\r\n";
    return text;
}

// The block write of half h as the table memory is laid out: word j carries entry 512h + j in
// CN1's first byte or CN2's second byte, and 0 in the other.
Bytes HalfFrame(const TableEntries& entries, int connector, int half) {
    std::array<std::uint8_t, BlockWriteDataSize> data{};
    for (std::size_t j = 0; j < BlockWriteDataSize / 2; ++j) {
        const auto entry =
            static_cast<std::uint8_t>(entries[512 * static_cast<std::size_t>(half) + j]);
        data[2 * j + (connector == 2 ? 1 : 0)] = entry;
    }
    return BlockWriteFrame(half == 0 ? 0x9000 : 0x9400, data);
}

std::array<std::uint8_t, MemoryImageSize> UnitTableMemory() {
    std::array<std::uint8_t, MemoryImageSize> m{};
    for (std::size_t i = 0; i < m.size(); ++i) m[i] = static_cast<std::uint8_t>(i * 7 + 2);
    return m;
}

Bytes AsBytes(const std::array<std::uint8_t, MemoryImageSize>& memory) {
    return Bytes(memory.begin(), memory.end());
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class TableTransfer : public MainWindowHarness {
  protected:
    // The loaded window holding Pattern(), the records of loading it cleared.
    void StartWithPattern(int unitType = 1) {
        StartLoaded(unitType);
        files.put("pattern.mtb", ByteList(Pattern()));
        dialogs.chooseFile("pattern.mtb");
        press(BtnCompOpenSp);
        ASSERT_EQ(window->Table().entries, Pattern());
        dialogs = FakeDialogs{};
    }

    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const auto& b : dialogs.boxes()) texts.push_back(b.text);
        return texts;
    }
    std::string lastBox() const {
        return dialogs.boxes().empty() ? std::string() : dialogs.boxes().back().text;
    }

    // Idle after a transfer: poll and monitor timers, no transfer timer, controls back.
    void ExpectIdle() {
        const TransferState& t = window->Transfer();
        EXPECT_FALSE(t.busy);
        EXPECT_FALSE(t.transferRunning);
        EXPECT_EQ(t.transferKind, TransferKind::None);
        EXPECT_EQ(timers.period(0), 50);
        EXPECT_EQ(timers.period(50), 20);
        EXPECT_FALSE(timers.isRunning(500));
        EXPECT_FALSE(main.shown(Progress));
        EXPECT_FALSE(main.shown(StatusLabel));
        EXPECT_TRUE(main.enabled(CheckWindowRange));
        EXPECT_TRUE(main.enabled(CheckCompensation));
    }

    // A table half in flight: busy, the poll stopped, the monitor and transfer timers running.
    void ExpectHalfInFlight(TransferKind kind) {
        const TransferState& t = window->Transfer();
        EXPECT_TRUE(t.busy);
        EXPECT_TRUE(t.transferRunning);
        EXPECT_EQ(t.transferKind, kind);
        EXPECT_FALSE(timers.isRunning(0));
        EXPECT_EQ(timers.period(50), 20);
        EXPECT_EQ(timers.period(500), 100);
        EXPECT_TRUE(main.shown(Progress));
        EXPECT_EQ(main.control(Progress).rangeHigh, 1024);
        EXPECT_FALSE(main.enabled(CheckWindowRange));
        EXPECT_FALSE(main.enabled(CheckCompensation));
    }

    // Ticks of the transfer timer until a block has gone out.
    void sendBlock() { ticks(500, kTicksPerBlock); }
    void report(std::uint16_t count) {
        feed(ProgressFrame(count));
        tick(500);
    }

    // The conversion window's "Download table", and its download-request latch.
    void conversionDownload() {
        windows.modeless(WindowTemplate::Conversion)->logic->OnCommand(conversion_ids::BtnDownload);
    }
    bool latched() const { return window->Conversion().Latched(); }
};

class TableDownloadLanes : public TableTransfer, public ::testing::WithParamInterface<int> {};

TEST_P(TableDownloadLanes, BothHalvesGoOutInTheConnectorsLaneAndTheDownloadFinishes) {
    const int connector = GetParam();
    StartWithPattern();
    press(connector == 1 ? BtnCn1 : BtnCn2);
    dialogs.chooseFile("report");
    press(BtnDownloadTable);

    ASSERT_EQ(boxTexts(), std::vector<std::string>{kProceed});
    EXPECT_EQ(dialogs.boxes()[0].buttons, BoxButtons::OkCancel);
    EXPECT_EQ(dialogs.fileFilters(), std::vector<std::string>{kReportFilter});
    ExpectHalfInFlight(TransferKind::FirstTableHalf);
    EXPECT_EQ(main.text(StatusLabel), "Downloading table...");
    EXPECT_TRUE(main.shown(StatusLabel));

    sendBlock();
    EXPECT_EQ(written(), HalfFrame(Pattern(), connector, 0));
    EXPECT_EQ(main.progress(Progress), 1027);

    report(512);
    EXPECT_EQ(main.progress(Progress), 512);
    // The second half leaves from the tick that brings the first half's final report.
    port.clearWritten();
    report(0xFFFF);
    ExpectHalfInFlight(TransferKind::LastBlock);
    sendBlock();
    EXPECT_EQ(written(), HalfFrame(Pattern(), connector, 1));

    report(0xFFFF);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{kProceed, kDownloadComplete}));
    EXPECT_EQ(dialogs.boxes().back().buttons, BoxButtons::Ok);
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(Connectors, TableDownloadLanes, ::testing::Values(1, 2),
                         [](const auto& instance) {
                             return "CN" + std::to_string(instance.param);
                         });

TEST_F(TableTransfer, TheReportIsWrittenWholeBeforeTheFirstBlock) {
    StartWithPattern();
    dialogs.chooseFile("report");
    press(BtnDownloadTable);
    // Written inside the command, before any tick has handed a byte to the port.
    ASSERT_TRUE(files.has("report.comp"));
    EXPECT_TRUE(written().empty());
    const std::string report = files.text("report.comp");
    EXPECT_TRUE(report.starts_with("Line, Position(um), Data(counts)\r\n" + std::string(36, '-') +
                                   "\r\n0, 0x9000, 1(0x1)\r\n"));
    // Entry 100 is 501 - 512 = -11.
    EXPECT_EQ(Count(report, "\r\n100, 0x90c8, -11(0xf5)\r\n"), 1u);
    EXPECT_EQ(Count(report, "\r\n"), 2u + TableSize);
}

TEST_F(TableTransfer, AReportNameGetsItsExtensionUnlessItEndsInIt) {
    StartWithPattern();
    dialogs.chooseFile("r.COMP");
    press(BtnDownloadTable);
    EXPECT_TRUE(files.has("r.COMP.comp"));
    // The file the dialog asked about replacing is the one written.
    EXPECT_EQ(dialogs.saveTargets(), std::vector<std::string>{"r.COMP.comp"});
}

TEST_F(TableTransfer, AReportThatCannotBeWrittenIsSaidAndTheDownloadGoesOn) {
    StartWithPattern();
    files.failWrite("report.comp");
    dialogs.chooseFile("report");
    press(BtnDownloadTable);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              kProceed, "Table report save Fail!!\nCannot write report.comp"}));
    EXPECT_FALSE(files.has("report.comp"));
    ExpectHalfInFlight(TransferKind::FirstTableHalf);
    sendBlock();
    EXPECT_EQ(written(), HalfFrame(Pattern(), 1, 0));
}

TEST_F(TableTransfer, ACancelledReportDialogLeavesTheDownloadGoing) {
    StartWithPattern();
    press(BtnDownloadTable);  // no file chosen
    EXPECT_TRUE(files.writes().empty());
    ExpectHalfInFlight(TransferKind::FirstTableHalf);
}

TEST_F(TableTransfer, TheSecondHalfBelongsToTheTableAndConnectorTheDownloadStartedWith) {
    StartWithPattern();
    press(BtnDownloadTable);
    sendBlock();
    // Meanwhile a byte list is loaded and the full panel's combo picks CN2; neither is refused.
    files.put("ones.mtb", ByteList([] {
                  TableEntries e{};
                  e.fill(1);
                  return e;
              }()));
    dialogs.chooseFile("ones.mtb");
    press(BtnCompOpenSp);
    main.setSelected(ComboConnector, 1);
    press(ComboConnector);
    ASSERT_EQ(window->Model().selectedConnector, 2);

    port.clearWritten();
    report(0xFFFF);
    sendBlock();
    EXPECT_EQ(written(), HalfFrame(Pattern(), 1, 1));
}

TEST_F(TableTransfer, TheConversionWindowsRequestDownloadsWithoutTheQuestion) {
    StartWithPattern();
    dialogs.chooseFile("report");
    conversionDownload();
    EXPECT_TRUE(latched());
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_TRUE(files.has("report.comp"));
    ExpectHalfInFlight(TransferKind::FirstTableHalf);
    EXPECT_EQ(main.text(StatusLabel), "Downloading table...");

    // A second press is swallowed by the latch; a request that got past it would be ignored.
    conversionDownload();
    EXPECT_EQ(dialogs.fileFilters().size(), 1u);
    EXPECT_FALSE(window->OnDownloadRequest());
    sendBlock();
    EXPECT_EQ(written(), HalfFrame(Pattern(), 1, 0));
    report(0xFFFF);
    EXPECT_TRUE(latched());
    sendBlock();
    report(0xFFFF);
    EXPECT_EQ(lastBox(), kDownloadComplete);
    EXPECT_FALSE(latched());
    ExpectIdle();

    // Released: the next press downloads again.
    conversionDownload();
    EXPECT_TRUE(latched());
    EXPECT_TRUE(window->Transfer().busy);
}

TEST_F(TableTransfer, ARequestWithoutAUnitIsRefusedWithoutAWord) {
    port.failEveryOpen(OpenFailure::NoDevice);
    Start();
    EXPECT_FALSE(window->OnDownloadRequest());
    // The conversion window's latch is released at once, so the operator can try again.
    conversionDownload();
    EXPECT_FALSE(latched());
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(dialogs.fileFilters().empty());
    EXPECT_FALSE(window->Transfer().busy);
}

TEST_F(TableTransfer, ClearZeroesTheTableAndDownloadsItWithoutAReport) {
    StartWithPattern();
    press(BtnClearTable);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kProceed});
    EXPECT_TRUE(dialogs.fileFilters().empty());
    EXPECT_EQ(window->Table().entries, TableEntries{});
    ExpectHalfInFlight(TransferKind::FirstTableHalf);
    EXPECT_EQ(main.text(StatusLabel), "Clear table...");
    sendBlock();
    EXPECT_EQ(written(), HalfFrame(TableEntries{}, 1, 0));
    port.clearWritten();
    report(0xFFFF);
    sendBlock();
    EXPECT_EQ(written(), HalfFrame(TableEntries{}, 1, 1));
    report(0xFFFF);
    EXPECT_EQ(lastBox(), kDownloadComplete);
    ExpectIdle();

    // The next download sends the cleared table.
    port.clearWritten();
    press(BtnDownloadTable);
    sendBlock();
    EXPECT_EQ(written(), HalfFrame(TableEntries{}, 1, 0));
}

TEST_F(TableTransfer, WriteToMemStoresTheConfigurationAndEndsWithDownloadComplete) {
    StartWithPattern();
    press(BtnWriteToMem);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kProceed});
    const TransferState& t = window->Transfer();
    EXPECT_TRUE(t.busy);
    EXPECT_TRUE(t.transferRunning);
    EXPECT_EQ(t.transferKind, TransferKind::LastBlock);
    EXPECT_FALSE(timers.isRunning(0));
    EXPECT_FALSE(timers.isRunning(50));
    EXPECT_EQ(timers.period(500), 100);
    EXPECT_TRUE(main.shown(Progress));
    EXPECT_EQ(main.control(Progress).rangeHigh, 1024);
    EXPECT_EQ(main.progress(Progress), 0);
    EXPECT_EQ(main.text(StatusLabel), "Saving device config...");
    EXPECT_FALSE(main.enabled(CheckCompensation));

    tick(500);
    EXPECT_EQ(written(), Bytes{cmd::StoreConfiguration});
    // Bytes sent was not reset: the bar shows the connect's five bytes and this one.
    EXPECT_EQ(main.progress(Progress), 6);
    report(300);
    EXPECT_EQ(main.progress(Progress), 300);
    report(0xFFFF);
    EXPECT_EQ(lastBox(), kDownloadComplete);
    ExpectIdle();
}

// Cancel at the question changes nothing and queues nothing.
class TableQuestionCancelled : public TableTransfer, public ::testing::WithParamInterface<int> {};

TEST_P(TableQuestionCancelled, ChangesNothing) {
    StartWithPattern();
    dialogs.answer(BoxAnswer::Cancel);
    press(GetParam());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kProceed});
    EXPECT_TRUE(dialogs.fileFilters().empty());
    EXPECT_EQ(window->Table().entries, Pattern());
    EXPECT_FALSE(window->Transfer().busy);
    ticks(0, 2);
    EXPECT_EQ(written(), Bytes{cmd::IdlePoll});
    EXPECT_TRUE(main.enabled(CheckCompensation));
}

// The table commands that change the unit, by the button's words.
std::string CommandName(const ::testing::TestParamInfo<int>& command) {
    switch (command.param) {
        case BtnDownloadTable:
            return "DownloadTable";
        case BtnClearTable:
            return "ClearTable";
        case BtnWriteToMem:
            return "WriteToMem";
    }
    return "Button" + std::to_string(command.param);
}

INSTANTIATE_TEST_SUITE_P(Commands, TableQuestionCancelled,
                         ::testing::Values(BtnDownloadTable, BtnClearTable, BtnWriteToMem),
                         CommandName);

// CN3 and CN4 have no byte lane: the table commands say so and send nothing.
struct RefusalCase {
    const char* name;
    int connector;
    int command;  // 0: the conversion window's request
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class TableRefusedForOutputs : public TableTransfer,
                               public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TableRefusedForOutputs, SaysWhyAndSendsNothing) {
    const RefusalCase& c = GetParam();
    StartWithPattern();
    press(c.connector);
    if (c.command == 0) {
        conversionDownload();
        EXPECT_FALSE(latched());
    } else {
        press(c.command);
    }
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kCn1OrCn2Only});
    EXPECT_TRUE(dialogs.fileFilters().empty());
    EXPECT_EQ(window->Table().entries, Pattern());
    EXPECT_FALSE(window->Transfer().busy);
    ticks(0, 2);
    EXPECT_EQ(written(), Bytes{cmd::IdlePoll});
}

INSTANTIATE_TEST_SUITE_P(Commands, TableRefusedForOutputs,
                         ::testing::Values(RefusalCase{"DownloadCn3", BtnCn3, BtnDownloadTable},
                                           RefusalCase{"DownloadCn4", BtnCn4, BtnDownloadTable},
                                           RefusalCase{"ClearCn3", BtnCn3, BtnClearTable},
                                           RefusalCase{"ClearCn4", BtnCn4, BtnClearTable},
                                           RefusalCase{"RequestCn3", BtnCn3, 0},
                                           RefusalCase{"RequestCn4", BtnCn4, 0}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Without a unit the commands that change it do nothing and say nothing.
class TableCommandsWithoutUnit : public TableTransfer, public ::testing::WithParamInterface<int> {};

TEST_P(TableCommandsWithoutUnit, DoNothing) {
    port.failEveryOpen(OpenFailure::NoDevice);
    Start();
    press(GetParam());
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_FALSE(window->Transfer().busy);
    EXPECT_EQ(timers.period(0), 50);
    EXPECT_FALSE(timers.isRunning(500));
}

INSTANTIATE_TEST_SUITE_P(Commands, TableCommandsWithoutUnit,
                         ::testing::Values(BtnDownloadTable, BtnClearTable, BtnWriteToMem),
                         CommandName);

TEST_F(TableTransfer, AFinalReportWhileNothingRunsChangesNothing) {
    StartWithPattern();
    feed(ProgressFrame(0xFFFF));
    tick(0);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(window->Transfer().transferKind, TransferKind::None);
    EXPECT_FALSE(window->Transfer().busy);
    EXPECT_EQ(timers.period(0), 50);
    EXPECT_FALSE(timers.isRunning(500));
    tick(0);
    EXPECT_EQ(written(), Bytes{cmd::IdlePoll});
}

TEST_F(TableTransfer, ABlockTheTransmitQueueCannotTakeIsSaidAndTheWindowIsIdleAgain) {
    StartWithPattern();
    // Count clears wait behind a slice that does not finish, until too little room is left.
    port.holdPacer(true);
    for (int i = 0; i < 80; ++i) press(BtnCountClear);
    press(BtnDownloadTable);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{kProceed, kQueueFull}));
    ExpectIdle();
    // The conversion window's request meets the same full queue, and its latch is released.
    conversionDownload();
    EXPECT_EQ(lastBox(), kQueueFull);
    EXPECT_FALSE(latched());
    ExpectIdle();

    port.holdPacer(false);
    ticks(0, 30);
    // The count clears, then only polls.
    const Bytes clear = Concat({WriteFrame(0x80FC, 0), WriteFrame(0x80F8, 0)});
    std::vector<Bytes> clears(80, clear);
    const Bytes sent = written();
    ASSERT_GT(sent.size(), 80 * clear.size());
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 80 * 14), Concat(clears));
    EXPECT_TRUE(std::all_of(sent.begin() + 80 * 14, sent.end(),
                            [](std::uint8_t b) { return b == cmd::IdlePoll; }));
}

// A clear sends the all-zero table; one the transmit queue has no room for sent nothing, so the
// working table stays as it was.
TEST_F(TableTransfer, AClearTheTransmitQueueCannotTakeLeavesTheTable) {
    StartWithPattern();
    port.holdPacer(true);
    for (int i = 0; i < 80; ++i) press(BtnCountClear);
    press(BtnClearTable);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{kProceed, kQueueFull}));
    EXPECT_EQ(window->Table().entries, Pattern());
    ExpectIdle();
}

// "Save data from table mem.": the table memory read and its save mode.
class TableMemorySave : public TableTransfer {
  protected:
    void StartReading() {
        StartWithPattern();
        press(BtnSaveTableMem);
        tick(500);
        ASSERT_EQ(written(), Bytes{cmd::ReadTableMemory});
        port.clearWritten();
    }
    void ExpectReading() {
        EXPECT_TRUE(window->Transfer().tableMemorySaveMode);
        EXPECT_FALSE(window->Transfer().busy);
        EXPECT_FALSE(timers.isRunning(0));
        EXPECT_FALSE(timers.isRunning(50));
        EXPECT_EQ(timers.period(500), 100);
        EXPECT_TRUE(main.shown(Progress));
        EXPECT_EQ(main.control(Progress).rangeHigh, 2048);
    }
    void ExpectPollingAgain() {
        EXPECT_FALSE(window->Transfer().tableMemorySaveMode);
        EXPECT_EQ(timers.period(0), 50);
        EXPECT_EQ(timers.period(50), 20);
        EXPECT_FALSE(timers.isRunning(500));
        EXPECT_FALSE(main.shown(Progress));
    }
};

TEST_F(TableMemorySave, TheBlockIsSavedAsItCameAndThePollResumes) {
    StartReading();
    EXPECT_TRUE(dialogs.boxes().empty());  // no question
    ExpectReading();
    const std::string title = main.title();

    dialogs.chooseFile("dump");
    feed(MemoryBlockFrame(UnitTableMemory()));
    tick(500);
    EXPECT_EQ(dialogs.fileFilters(), std::vector<std::string>{kMemoryFilter});
    ASSERT_TRUE(files.has("dump.mem"));
    EXPECT_EQ(dialogs.saveTargets(), std::vector<std::string>{"dump.mem"});
    EXPECT_EQ(files.bytes("dump.mem"), AsBytes(UnitTableMemory()));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Compensation Mem. Save Complete!!"});
    ExpectPollingAgain();
    // Not taken for the parameter memory.
    EXPECT_EQ(main.title(), title);
    EXPECT_EQ(window->Table().entries, Pattern());
}

TEST_F(TableMemorySave, ACancelledDialogKeepsTheSaveModeForTheNextBlock) {
    StartReading();
    feed(MemoryBlockFrame(UnitTableMemory()));
    tick(500);  // the dialog is cancelled
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(files.writes().empty());
    ExpectReading();
    // The watchdog waits too: no position report comes, yet the link is kept.
    ticks(500, 60);
    EXPECT_TRUE(window->Connected());
    ExpectReading();

    press(BtnSaveTableMem);
    tick(500);
    EXPECT_EQ(written(), Bytes{cmd::ReadTableMemory});
    dialogs.chooseFile("again.mem");
    feed(MemoryBlockFrame(UnitTableMemory()));
    tick(500);
    EXPECT_EQ(files.bytes("again.mem"), AsBytes(UnitTableMemory()));
    ExpectPollingAgain();
}

TEST_F(TableMemorySave, AFileThatCannotBeWrittenIsSaidAndTheSaveModeStays) {
    StartReading();
    files.failWrite("dump.mem");
    dialogs.chooseFile("dump.mem");
    feed(MemoryBlockFrame(UnitTableMemory()));
    tick(500);
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{"Compensation Mem. Save Fail!!\nCannot write dump.mem"});
    ExpectReading();
}

// The transfer timeout: the transfer timer's ticks are its clock.
class TransferTimeoutTest : public TableTransfer {};

TEST_F(TransferTimeoutTest, NoReportTenSecondsAfterTheBlockWentOutEndsTheDownload) {
    StartWithPattern();
    conversionDownload();
    sendBlock();  // the line falls idle on the last of these ticks
    ticks(500, kTimeoutTicks - 1);
    ExpectHalfInFlight(TransferKind::FirstTableHalf);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(latched());

    tick(500);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kNoAnswer});
    ExpectIdle();
    EXPECT_FALSE(latched());

    // The link watchdog takes over: without position reports the link is lost.
    ticks(50, PollCycle::WatchdogAfterOpen + 1);
    EXPECT_FALSE(window->Connected());
}

TEST_F(TransferTimeoutTest, TheTimeSpentPacingTheBlockOutDoesNotCount) {
    StartWithPattern();
    port.holdPacer(true);  // the first slice goes out for as long as the test holds it
    press(BtnDownloadTable);
    ticks(500, 3 * kTimeoutTicks);
    ExpectHalfInFlight(TransferKind::FirstTableHalf);
    port.holdPacer(false);
    sendBlock();
    ticks(500, kTimeoutTicks - 1);
    ExpectHalfInFlight(TransferKind::FirstTableHalf);
    tick(500);
    EXPECT_EQ(lastBox(), kNoAnswer);
}

TEST_F(TransferTimeoutTest, EveryReportStartsTheWaitAgain) {
    StartWithPattern();
    press(BtnDownloadTable);
    sendBlock();
    for (int i = 0; i < 5; ++i) {
        ticks(500, kTimeoutTicks - 2);
        report(static_cast<std::uint16_t>(100 * i));
    }
    ExpectHalfInFlight(TransferKind::FirstTableHalf);
    // The second half is awaited afresh once it has gone out; a slow unit still completes.
    report(0xFFFF);
    sendBlock();
    ticks(500, kTimeoutTicks - 2);
    report(0xFFFF);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{kProceed, kDownloadComplete}));
    ExpectIdle();
}

TEST_F(TransferTimeoutTest, NoReportAfterWriteToMemEndsIt) {
    StartWithPattern();
    press(BtnWriteToMem);
    tick(500);  // the command goes out
    ticks(500, kTimeoutTicks - 1);
    EXPECT_TRUE(window->Transfer().busy);
    tick(500);
    EXPECT_EQ(lastBox(), kNoAnswer);
    ExpectIdle();
}

TEST_F(TransferTimeoutTest, NoBlockTenSecondsAfterATableMemoryReadEndsIt) {
    StartWithPattern();
    press(BtnSaveTableMem);
    tick(500);  // the read goes out
    ticks(500, kTimeoutTicks - 1);
    EXPECT_TRUE(window->Transfer().tableMemorySaveMode);
    EXPECT_TRUE(dialogs.boxes().empty());
    tick(500);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Compensation Mem. Read Fail!! (no answer)"});
    EXPECT_FALSE(window->Transfer().tableMemorySaveMode);
    EXPECT_EQ(timers.period(0), 50);
    EXPECT_EQ(timers.period(50), 20);
    EXPECT_FALSE(timers.isRunning(500));
    EXPECT_FALSE(main.shown(Progress));
    // A block that comes after all answers a read given up: it is neither saved nor decoded
    // into the model as a parameter memory image.
    const std::uint32_t flags = window->Model().connectorFlags;
    feed(MemoryBlockFrame(std::array<std::uint8_t, MemoryImageSize>{0xA5, 0xA5}));
    ticks(0, 2);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Compensation Mem. Read Fail!! (no answer)"});
    EXPECT_EQ(dialogs.fileFilters().size(), 0u);
    EXPECT_EQ(window->Model().connectorFlags, flags);
}

TEST_F(TransferTimeoutTest, ASavedTableMemoryReadIsNotTimedOutLater) {
    StartWithPattern();
    press(BtnSaveTableMem);
    tick(500);
    feed(MemoryBlockFrame(UnitTableMemory()));
    tick(500);  // the dialog is cancelled: the save mode stays, but the block came
    ticks(500, 3 * kTimeoutTicks);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(window->Transfer().tableMemorySaveMode);
}

// While a transfer runs, the main window's commands that would change the unit, the link or the
// panel do nothing: no box, no dialog, nothing queued beside the block, no other connector.
struct GateCase {
    const char* name;
    int id;
};

void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

class BusyGates : public TableTransfer, public ::testing::WithParamInterface<GateCase> {};

TEST_P(BusyGates, CommandsWaitForTheTransfer) {
    StartWithPattern();
    press(BtnDownloadTable);
    ASSERT_TRUE(window->Transfer().busy);
    const std::size_t boxes = dialogs.boxes().size();
    const std::size_t filters = dialogs.fileFilters().size();
    const std::size_t opens = port.openedDevices().size();
    const Rect rect = main.windowRect();

    press(GetParam().id);
    EXPECT_EQ(dialogs.boxes().size(), boxes);
    EXPECT_EQ(dialogs.fileFilters().size(), filters);
    EXPECT_TRUE(windows.modalRuns().empty());
    EXPECT_EQ(port.openedDevices().size(), opens);
    EXPECT_EQ(main.windowRect(), rect);
    EXPECT_EQ(window->Model().selectedConnector, 1);
    EXPECT_FALSE(monitor().windowShown());
    EXPECT_EQ(timers.period(50), 20);
    // Nothing was queued behind the block.
    ticks(500, kTicksPerBlock + 3);
    EXPECT_EQ(written(), HalfFrame(Pattern(), 1, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BusyGates,
    ::testing::Values(
        GateCase{"Com", BtnCom}, GateCase{"Connect", BtnConnect}, GateCase{"Monitor", BtnMonitor},
        GateCase{"TypeAndDirection", BtnType}, GateCase{"Ratio", BtnRatio},
        GateCase{"Window", BtnWindow}, GateCase{"Pulse", BtnPulse}, GateCase{"HomeMethod", BtnHome},
        GateCase{"PulsesPerRevolution", BtnPulsesPerRev},
        GateCase{"CompensationCheck", CheckCompensation},
        GateCase{"WindowRangeCheck", CheckWindowRange}, GateCase{"SetConfig", BtnSetConfig},
        GateCase{"Read", BtnRead}, GateCase{"Write", BtnWrite},
        GateCase{"CountClear", BtnCountClear}, GateCase{"Cn1", BtnCn1}, GateCase{"Cn2", BtnCn2},
        GateCase{"Cn3", BtnCn3}, GateCase{"Cn4", BtnCn4}, GateCase{"Logo", BtnLogo},
        GateCase{"OpenTable", BtnOpenTable}, GateCase{"DownloadTable", BtnDownloadTable},
        GateCase{"ClearTable", BtnClearTable}, GateCase{"WriteToMem", BtnWriteToMem}),
    [](const auto& instance) { return std::string(instance.param.name); });

// "Compensation" is usable only on a unit with the table functions: a transfer that ends, by its
// final report or by the timeout, gives "Window Range" back, and "Compensation" only to such a
// unit.
struct CheckBoxCase {
    const char* name;
    int unitType;
    bool answered;  // the final report comes; otherwise the transfer times out
    bool compensation;
};

void PrintTo(const CheckBoxCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckBoxesAfterATransfer : public TableTransfer,
                                 public ::testing::WithParamInterface<CheckBoxCase> {};

TEST_P(CheckBoxesAfterATransfer, GiveCompensationBackOnlyToAUnitWithTables) {
    const CheckBoxCase& c = GetParam();
    StartWithPattern(c.unitType);
    press(BtnCn1);
    ASSERT_EQ(main.enabled(CheckCompensation), c.compensation);
    press(BtnWriteToMem);
    tick(500);  // the command goes out
    EXPECT_FALSE(main.enabled(CheckWindowRange));
    EXPECT_FALSE(main.enabled(CheckCompensation));
    if (c.answered) {
        report(0xFFFF);
    } else {
        ticks(500, kTimeoutTicks);
    }
    ASSERT_FALSE(window->Transfer().busy);
    EXPECT_EQ(lastBox(), c.answered ? kDownloadComplete : kNoAnswer);
    EXPECT_TRUE(main.enabled(CheckWindowRange));
    EXPECT_EQ(main.enabled(CheckCompensation), c.compensation);
}

INSTANTIATE_TEST_SUITE_P(Units, CheckBoxesAfterATransfer,
                         ::testing::Values(CheckBoxCase{"TablesFinished", 1, true, true},
                                           CheckBoxCase{"TablesTimedOut", 1, false, true},
                                           CheckBoxCase{"NoTablesFinished", 0, true, false},
                                           CheckBoxCase{"NoTablesTimedOut", 0, false, false},
                                           CheckBoxCase{"ResolutionUnitWithoutTablesFinished", 4,
                                                        true, false}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(TableTransfer, TheMonitorsCountClearWaitsForTheTransferToo) {
    StartWithPattern();
    press(BtnDownloadTable);
    window->OnClearRequest();
    ticks(500, kTicksPerBlock + 3);
    EXPECT_EQ(written(), HalfFrame(Pattern(), 1, 0));
}

TEST_F(TableTransfer, TheStatusLabelBlinksWithEverySliceAndEveryCount) {
    StartWithPattern();
    press(BtnDownloadTable);
    std::vector<bool> shown{main.shown(StatusLabel)};
    for (int i = 0; i < 3; ++i) {
        tick(500);
        shown.push_back(main.shown(StatusLabel));
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(main.progress(Progress), 3 * 64);
    ticks(500, kTicksPerBlock - 3);
    const bool before = main.shown(StatusLabel);
    tick(500);  // nothing left to send: no blink
    EXPECT_EQ(main.shown(StatusLabel), before);
    report(64);
    EXPECT_EQ(main.shown(StatusLabel), !before);
}

}  // namespace
}  // namespace vorn::test
