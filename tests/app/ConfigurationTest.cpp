#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "app/CompareIds.h"
#include "app/MainWindowIds.h"
#include "app/SpecialIds.h"
#include "protocol/RegisterCodec.h"
#include "wire/LittleEndian.h"

// SAVE, OPEN, "Compare", the Ctrl+S, Ctrl+O and Ctrl+H shortcuts and the special setting wizard
// at window level, ticks by hand: the files through the files seam, the compare window before
// a download, the question, the parameter download with its timers, controls and boxes, and the
// reload after it. Whatever stops before the download (a refused file, the compare, No, a Next
// Step the window ignores) queues nothing and leaves the model and the parameter block as they
// were.
namespace vorn::test {
namespace {

using namespace main_ids;

constexpr const char* kQuestion = "불러온 데이터를 Device에 적용합니다.\n진행하시겠습니까?";
constexpr const char* kSaveFilter = "CompTable (*.dat) | *.dat|";
constexpr const char* kOpenFilter = "Configration (*.dat) | *.dat|";
constexpr const char* kDownloadComplete = "Download Complete!!";
constexpr const char* kLoadComplete = "Load Complete!!";
constexpr const char* kShortFile = "Configuration file error! (1025 bytes)";
constexpr const char* kOtherType = "Configuration file error! (another unit type)";
constexpr const char* kNoAnswer = "Download Fail!! (no answer)";
constexpr const char* kThreeOutputs = "3개의 출력이 필요하십니까?";
constexpr int kUnitType = 1;

// An opened file's register write and block write leave in 64-byte slices, one per tick.
constexpr int kTicksForFile = (7 + 1027 + 63) / 64;
// Ten seconds of the transfer timer.
constexpr int kTimeoutTicks = 100;

using Block = std::array<std::uint8_t, ParameterBlockSize>;

void Put32(Block& block, int address, std::uint32_t value) {
    const auto offset = static_cast<std::size_t>(address - addr::ParameterBase);
    le::Write32(std::span<std::uint8_t, 4>(block.data() + offset, 4), value);
}

void PutRatio(Block& block, int connector, std::uint32_t numerator, std::uint32_t denominator) {
    Put32(block, addr::GroupBase(connector) + output_register::Numerator, numerator);
    Put32(block, addr::GroupBase(connector) + output_register::Denominator, denominator);
}

// The unit's configuration: CN3 and CN4 on with TTL A/B, CN3's ratio 1 / 4, CN4's 5 / 3.
Block UnitBlock() {
    Block b{};
    Put32(b, addr::ConnectorFlags, 0x01010000);
    PutRatio(b, 3, 1, 4);
    PutRatio(b, 4, 5, 3);
    return b;
}

// The file: the unit's configuration with CN3's ratio at 3 / 8.
Block FileBlock() {
    Block b = UnitBlock();
    PutRatio(b, 3, 3, 8);
    return b;
}

std::array<std::uint8_t, MemoryImageSize> ImageOf(const Block& block) {
    std::array<std::uint8_t, MemoryImageSize> image{};
    std::copy(block.begin(), block.end(), image.begin());
    return image;
}

Bytes FileOf(const Block& block, int typeByte, std::size_t tail = 0) {
    Bytes bytes(block.begin(), block.end());
    bytes.push_back(static_cast<std::uint8_t>(typeByte));
    bytes.insert(bytes.end(), tail, 0x5A);
    return bytes;
}

Bytes BlockWriteOf(const Block& block) {
    return BlockWriteFrame(addr::ParameterBase, block);
}

// What the compare window showed, and what the operator did there.
struct Compared {
    std::string summary;
    std::string columns;
    std::vector<std::string> lines;
    std::string okCaption;
    bool cancelShown = false;
    std::size_t boxesBefore = 0;  // boxes asked before the window opened
};

class ConfigurationTest : public MainWindowHarness {
  protected:
    // The loaded unit showing CN3, the records of loading it cleared.
    void StartUnit() {
        StartLoaded(kUnitType, ImageOf(UnitBlock()));
        press(BtnCn3);
        dialogs = FakeDialogs{};
    }

    // The operator at the next compare window: what it shows is kept, then Download or Cancel.
    void atCompare(bool goOn) {
        windows.script(WindowTemplate::Compare, [this, goOn](FakeWindowSystem::Window& w) {
            Compared seen;
            seen.summary = w.controls.text(compare_ids::LabelSummary);
            seen.columns = w.controls.text(compare_ids::LabelColumns);
            seen.lines = w.controls.lines(compare_ids::ListChanges);
            seen.okCaption = w.controls.text(compare_ids::BtnOk);
            seen.cancelShown = w.controls.shown(compare_ids::BtnCancel);
            seen.boxesBefore = dialogs.boxes().size();
            compared.push_back(seen);
            w.logic->OnCommand(goOn ? compare_ids::BtnOk : compare_ids::BtnCancel);
        });
    }

    void open(const Bytes& file) {
        files.put("unit.dat", file);
        dialogs.chooseFile("unit.dat");
        press(BtnOpen);
    }

    // The wizard run by Ctrl+H: all three outputs, CN3 set to "2. P/D", then Next Step or Cancel.
    void runWizard(int end) {
        windows.script(WindowTemplate::SpecialSetting, [this, end](FakeWindowSystem::Window& w) {
            dialogs.answer(BoxAnswer::Yes);  // three outputs
            w.controls.setSelected(special_ids::ComboUse, 1);
            w.logic->OnCommand(special_ids::ComboUse);
            w.controls.setSelected(special_ids::ComboCn3, 2);
            w.logic->OnCommand(special_ids::ComboCn3);
            w.logic->OnCommand(end);
        });
        window->PreTranslateKeyDown(Key::Control);
        EXPECT_TRUE(window->PreTranslateKeyDown(Key::H));
    }

    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const auto& b : dialogs.boxes()) texts.push_back(b.text);
        return texts;
    }
    // The last n boxes, oldest first.
    std::vector<std::string> lastBoxes(std::size_t n) const {
        const std::vector<std::string> all = boxTexts();
        return std::vector<std::string>(
            all.end() - static_cast<std::ptrdiff_t>(std::min(n, all.size())), all.end());
    }
    std::size_t runsOf(WindowTemplate which) const {
        return static_cast<std::size_t>(
            std::count_if(windows.modalRuns().begin(), windows.modalRuns().end(),
                          [which](const auto& run) { return run.which == which; }));
    }

    // Nothing queued: two ticks of the poll timer hand the port at most the idle poll, which
    // would follow anything queued before it.
    void ExpectOnlyPolls() {
        ticks(0, 2);
        const Bytes sent = written();
        EXPECT_TRUE(std::all_of(sent.begin(), sent.end(),
                                [](std::uint8_t b) { return b == cmd::IdlePoll; }))
            << sent.size() << " bytes";
        port.clearWritten();
    }
    void ExpectIdle() {
        const TransferState& t = window->Transfer();
        EXPECT_FALSE(t.busy);
        EXPECT_FALSE(t.transferRunning);
        EXPECT_FALSE(t.reloadAfterDownload);
        EXPECT_EQ(t.transferKind, TransferKind::None);
        EXPECT_EQ(timers.period(0), 50);
        EXPECT_EQ(timers.period(50), 20);
        EXPECT_FALSE(timers.isRunning(500));
        EXPECT_FALSE(main.shown(Progress));
        EXPECT_TRUE(main.enabled(CheckWindowRange));
    }
    void ExpectDownloading() {
        const TransferState& t = window->Transfer();
        EXPECT_TRUE(t.busy);
        EXPECT_TRUE(t.transferRunning);
        EXPECT_TRUE(t.reloadAfterDownload);
        EXPECT_EQ(t.transferKind, TransferKind::LastBlock);
        EXPECT_FALSE(timers.isRunning(0));
        EXPECT_EQ(timers.period(50), 20);  // the monitor timer keeps running
        EXPECT_EQ(timers.period(500), 100);
        EXPECT_TRUE(main.shown(Progress));
        EXPECT_EQ(main.control(Progress).rangeHigh, 1024);
        EXPECT_FALSE(main.enabled(CheckWindowRange));
        EXPECT_FALSE(main.enabled(CheckCompensation));
    }
    void report(std::uint16_t count) {
        feed(ProgressFrame(count));
        tick(500);
    }

    std::vector<Compared> compared;
};

const std::vector<std::string> kRatioChange{
    "CN3        Num. / Den.  1 / 4          3 / 8",
};

TEST_F(ConfigurationTest, SaveWritesTheBlockAndTheTypeByteAsOneFileWithoutAWord) {
    StartUnit();
    dialogs.chooseFile("/t/unit");
    press(BtnSave);
    EXPECT_EQ(dialogs.fileFilters(), std::vector<std::string>{kSaveFilter});
    ASSERT_TRUE(files.has("/t/unit.dat"));
    // The file the dialog asked about replacing is the one written.
    EXPECT_EQ(dialogs.saveTargets(), std::vector<std::string>{"/t/unit.dat"});
    EXPECT_EQ(files.bytes("/t/unit.dat"), FileOf(UnitBlock(), kUnitType));
    EXPECT_TRUE(dialogs.boxes().empty());
    ExpectOnlyPolls();
}

TEST_F(ConfigurationTest, SavingWorksWithoutAUnitAndACancelledDialogWritesNothing) {
    port.failEveryOpen(OpenFailure::NoDevice);
    Start();
    press(BtnSave);  // cancelled
    EXPECT_TRUE(files.writes().empty());
    dialogs.chooseFile("empty.dat");
    press(BtnSave);
    EXPECT_EQ(files.bytes("empty.dat"), Bytes(1025, 0));
}

TEST_F(ConfigurationTest, AFailedSaveSaysWhyAndLeavesTheFileThatWasThere) {
    StartUnit();
    const Bytes old = FileOf(FileBlock(), kUnitType);
    files.put("/t/unit.dat", old);
    files.failWrite("/t/unit.dat");
    dialogs.chooseFile("/t/unit.dat");
    press(BtnSave);
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{"Configuration save Fail!!\nCannot write /t/unit.dat"});
    EXPECT_EQ(dialogs.boxes()[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(files.bytes("/t/unit.dat"), old);
}

TEST_F(ConfigurationTest, OpenComparesAsksDownloadsAndReloadsWithTheTwoBoxes) {
    StartUnit();
    atCompare(true);
    open(FileOf(FileBlock(), kUnitType));

    EXPECT_EQ(dialogs.fileFilters(), std::vector<std::string>{kOpenFilter});
    ASSERT_EQ(compared.size(), 1u);
    EXPECT_EQ(compared[0].boxesBefore, 0u) << "the compare comes before the question";
    EXPECT_EQ(compared[0].summary, "The download changes these settings of the unit:");
    EXPECT_EQ(compared[0].columns, "Connector  Setting      Current value  New value");
    EXPECT_EQ(compared[0].lines, kRatioChange);
    EXPECT_EQ(compared[0].okCaption, "Download");
    EXPECT_TRUE(compared[0].cancelShown);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kQuestion});
    EXPECT_EQ(dialogs.boxes()[0].buttons, BoxButtons::YesNo);
    ExpectDownloading();
    EXPECT_EQ(main.text(StatusLabel), "Downloading parameters...");
    EXPECT_TRUE(main.shown(StatusLabel));
    // The block is the file's from now on; the panel follows with the reload.
    EXPECT_EQ(window->Model().parameterBlock, FileBlock());
    EXPECT_EQ(main.text(BtnRatio), "1 / 4");

    ticks(500, kTicksForFile);
    EXPECT_EQ(written(),
              Concat({WriteFrame(addr::ConnectorFlags, 0x01010000), BlockWriteOf(FileBlock())}));
    report(512);
    EXPECT_EQ(main.progress(Progress), 512);
    ExpectDownloading();

    // The reload decodes the block after "Download Complete!!" and before "Load Complete!!".
    std::vector<int> numeratorInBox;
    dialogs.onBox([&](const std::string&) {
        numeratorInBox.push_back(window->Model().connector(3).numerator);
    });
    report(0xFFFF);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{kQuestion, kDownloadComplete, kLoadComplete}));
    EXPECT_EQ(numeratorInBox, (std::vector<int>{1, 3}));
    ExpectIdle();
    EXPECT_FALSE(main.shown(StatusLabel));
    EXPECT_EQ(window->Model().connector(3).numerator, 3);
    EXPECT_EQ(window->Model().connector(3).denominator, 8);
    // The panel refresh: CN3's panel with the downloaded configuration.
    EXPECT_EQ(main.text(BtnRatio), "3 / 8");
    EXPECT_EQ(main.windowRect().width, 440);
}

TEST_F(ConfigurationTest, ALongerFileIsTakenAsItsFirst1025Bytes) {
    StartUnit();
    atCompare(true);
    open(FileOf(FileBlock(), kUnitType, 300));
    EXPECT_EQ(compared.at(0).lines, kRatioChange);
    ticks(500, kTicksForFile);
    EXPECT_EQ(written(),
              Concat({WriteFrame(addr::ConnectorFlags, 0x01010000), BlockWriteOf(FileBlock())}));
}

TEST_F(ConfigurationTest, NoStopOrARefusedFileQueuesNothingAndLeavesTheBlock) {
    struct Case {
        const char* what;
        Bytes file;
        bool compareShown;
        bool goOn;
        std::vector<std::string> boxes;
    };
    Bytes shortFile = FileOf(FileBlock(), kUnitType);
    shortFile.pop_back();
    const Case cases[] = {
        {"No to the question", FileOf(FileBlock(), kUnitType), true, true, {kQuestion}},
        {"stopped at the compare", FileOf(FileBlock(), kUnitType), true, false, {}},
        {"another unit type", FileOf(FileBlock(), kUnitType + 4), false, true, {}},
        {"short by its type byte", shortFile, false, true, {kShortFile}},
        {"empty", {}, false, true, {kShortFile}},
    };
    StartUnit();
    const ChannelModel before = window->Model();
    for (const Case& c : cases) {
        dialogs = FakeDialogs{};
        compared.clear();
        if (c.compareShown) atCompare(c.goOn);
        dialogs.answer(BoxAnswer::No);
        const std::size_t compares = runsOf(WindowTemplate::Compare);
        open(c.file);

        EXPECT_EQ(boxTexts(), c.boxes) << c.what;
        EXPECT_EQ(compared.size(), c.compareShown ? 1u : 0u) << c.what;
        // Only an accepted file reaches the compare, scripted or not.
        EXPECT_EQ(runsOf(WindowTemplate::Compare) - compares, c.compareShown ? 1u : 0u) << c.what;
        EXPECT_EQ(window->Model(), before) << c.what;
        EXPECT_FALSE(window->Transfer().busy) << c.what;
        EXPECT_EQ(main.text(StatusLabel), "") << c.what;
        ExpectOnlyPolls();
    }
}

TEST_F(ConfigurationTest, TheShortFileMessageIsAnOkBox) {
    StartUnit();
    open(Bytes(100, 0));
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, kShortFile);
    EXPECT_EQ(dialogs.boxes()[0].buttons, BoxButtons::Ok);
    ExpectOnlyPolls();
}

TEST_F(ConfigurationTest, AnUnreadableFileOrACancelledDialogStopsWithoutAWord) {
    StartUnit();
    press(BtnOpen);  // cancelled
    files.put("locked.dat", FileOf(FileBlock(), kUnitType));
    files.failRead("locked.dat");
    dialogs.chooseFile("locked.dat");
    press(BtnOpen);
    EXPECT_EQ(dialogs.fileFilters().size(), 2u);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(runsOf(WindowTemplate::Compare), 0u);
    ExpectOnlyPolls();
}

TEST_F(ConfigurationTest, ADownloadThatChangesNothingSaysSoAndGoesOnWhenAsked) {
    StartUnit();
    atCompare(true);
    open(FileOf(UnitBlock(), kUnitType));
    ASSERT_EQ(compared.size(), 1u);
    EXPECT_EQ(compared[0].summary, "The download changes no setting of the unit.");
    EXPECT_TRUE(compared[0].lines.empty());
    EXPECT_EQ(compared[0].columns, "");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kQuestion});
    ExpectDownloading();
}

TEST_F(ConfigurationTest, CompareWithFileShowsTheDifferencesAndDownloadsNothing) {
    StartUnit();
    const ChannelModel before = window->Model();
    files.put("unit.dat", FileOf(FileBlock(), kUnitType));
    dialogs.chooseFile("unit.dat");
    atCompare(true);
    press(BtnCompareFile);

    EXPECT_EQ(dialogs.fileFilters(), std::vector<std::string>{kOpenFilter});
    ASSERT_EQ(compared.size(), 1u);
    EXPECT_EQ(compared[0].summary, "The file differs from the unit in these settings:");
    EXPECT_EQ(compared[0].columns, "Connector  Setting      Current value  In the file");
    EXPECT_EQ(compared[0].lines, kRatioChange);
    EXPECT_EQ(compared[0].okCaption, "Close");
    EXPECT_FALSE(compared[0].cancelShown);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(window->Model(), before);
    EXPECT_FALSE(window->Transfer().busy);
    ExpectOnlyPolls();
}

// A file saved on a unit with other firmware: the unit keeps its own OS version over a
// download, so the compare lists no change for it.
TEST_F(ConfigurationTest, CompareListsNoChangeForTheOsVersionTheUnitKeeps) {
    StartUnit();
    struct Case {
        Block block;
        std::string summary;
        std::vector<std::string> lines;
    };
    std::vector<Case> cases{
        {UnitBlock(), "The file holds the unit's configuration: no setting differs.", {}},
        {FileBlock(), "The file differs from the unit in these settings:", kRatioChange}};
    for (Case& c : cases) {
        Put32(c.block, addr::OsVersion, 0x00250101);
        files.put("unit.dat", FileOf(c.block, kUnitType));
        dialogs.chooseFile("unit.dat");
        atCompare(true);
        press(BtnCompareFile);
        ASSERT_FALSE(compared.empty());
        EXPECT_EQ(compared.back().summary, c.summary);
        EXPECT_EQ(compared.back().lines, c.lines);
    }
    EXPECT_EQ(compared.size(), cases.size());
}

TEST_F(ConfigurationTest, CompareWithFileSaysWhyItShowsNothingForARefusedFile) {
    StartUnit();
    Bytes shortFile = FileOf(FileBlock(), kUnitType);
    shortFile.resize(600);
    const std::vector<std::pair<Bytes, std::string>> cases{
        {shortFile, kShortFile}, {FileOf(FileBlock(), kUnitType + 2), kOtherType}};
    for (const auto& [file, box] : cases) {
        dialogs = FakeDialogs{};
        files.put("unit.dat", file);
        dialogs.chooseFile("unit.dat");
        press(BtnCompareFile);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{box});
    }
    EXPECT_EQ(runsOf(WindowTemplate::Compare), 0u);
}

TEST_F(ConfigurationTest, WhileBusyOrBeforeAUnitOpenAndTheOthersDoNothing) {
    StartUnit();
    atCompare(true);
    open(FileOf(FileBlock(), kUnitType));
    ASSERT_TRUE(window->Transfer().busy);
    const std::size_t filters = dialogs.fileFilters().size();
    const std::size_t boxes = dialogs.boxes().size();

    // Busy: SAVE, OPEN and "Compare" ask for no file, and the wizard's Next Step is ignored.
    for (int id : {BtnSave, BtnOpen, BtnCompareFile}) press(id);
    const ChannelModel during = window->Model();
    runWizard(special_ids::BtnNextStep);
    EXPECT_EQ(runsOf(WindowTemplate::SpecialSetting), 1u);
    EXPECT_EQ(runsOf(WindowTemplate::Compare), 1u);
    EXPECT_EQ(window->Model(), during);
    EXPECT_EQ(dialogs.fileFilters().size(), filters);
    // Only the wizard's own questions were asked.
    EXPECT_EQ(boxTexts().size(), boxes + 2);
    EXPECT_EQ(boxTexts()[boxes], "Start special setting?");
    EXPECT_EQ(boxTexts()[boxes + 1], kThreeOutputs);
}

TEST_F(ConfigurationTest, OpenNeedsAConnectedUnit) {
    port.failEveryOpen(OpenFailure::NoDevice);
    Start();
    files.put("unit.dat", FileOf(FileBlock(), 0));
    dialogs.chooseFile("unit.dat");
    press(BtnOpen);
    EXPECT_TRUE(dialogs.fileFilters().empty());
    EXPECT_FALSE(window->Transfer().busy);
}

TEST_F(ConfigurationTest, ADownloadTheUnitNeverAnswersEndsByTheTimeoutWithoutAReload) {
    StartUnit();
    atCompare(true);
    open(FileOf(FileBlock(), kUnitType));
    ticks(500, kTicksForFile);
    ticks(500, kTimeoutTicks);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{kQuestion, kNoAnswer}));
    ExpectIdle();
}

TEST_F(ConfigurationTest, ADownloadTheQueueHasNoRoomForIsRefusedBeforeAnythingIsQueued) {
    StartUnit();
    // Raw register writes outside the block leave 1025 bytes of room, fewer than the 1034 an
    // opened file's two frames take.
    main.setText(EditAddress, "9000");
    constexpr int kWrites = 146;
    for (int i = 0; i < kWrites; ++i) press(BtnWrite);
    const ChannelModel before = window->Model();
    atCompare(true);
    open(FileOf(FileBlock(), kUnitType));

    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{kQuestion, "Download Fail!! (transmit queue full)"}));
    EXPECT_EQ(window->Model(), before);
    EXPECT_FALSE(window->Transfer().busy);
    EXPECT_TRUE(timers.isRunning(0));
    // Only the writes go out, then the idle polls.
    ticks(0, (kWrites * 7 + 63) / 64);
    const Bytes writes = Concat(std::vector<Bytes>(kWrites, WriteFrame(0x9000, 0)));
    const Bytes sent = written();
    ASSERT_GE(sent.size(), writes.size());
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(writes.size())),
              writes);
    EXPECT_TRUE(std::all_of(sent.begin() + static_cast<std::ptrdiff_t>(writes.size()), sent.end(),
                            [](std::uint8_t b) { return b == cmd::IdlePoll; }));
}

// The shortcuts: Ctrl arms the latch; S and O ask and keep it armed whatever the answer, H asks
// and on Yes runs the wizard, swallows the key and disarms; on No the key goes on, armed.
TEST_F(ConfigurationTest, CtrlSAndCtrlOAskFirstAndKeepTheLatch) {
    StartUnit();
    window->PreTranslateKeyDown(Key::S);  // not armed: nothing
    EXPECT_TRUE(dialogs.boxes().empty());

    window->PreTranslateKeyDown(Key::Control);
    dialogs.answer(BoxAnswer::No);
    EXPECT_FALSE(window->PreTranslateKeyDown(Key::S));
    EXPECT_TRUE(dialogs.fileFilters().empty());
    dialogs.chooseFile("keys.dat");
    EXPECT_FALSE(window->PreTranslateKeyDown(Key::S));  // still armed; Yes
    EXPECT_EQ(files.bytes("keys.dat"), FileOf(UnitBlock(), kUnitType));

    dialogs.answer(BoxAnswer::No);
    EXPECT_FALSE(window->PreTranslateKeyDown(Key::O));
    EXPECT_EQ(dialogs.fileFilters().size(), 1u);
    // O again asks again without another Ctrl; Yes opens.
    files.put("unit.dat", FileOf(FileBlock(), kUnitType));
    dialogs.chooseFile("unit.dat");
    atCompare(true);
    EXPECT_FALSE(window->PreTranslateKeyDown(Key::O));
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"Save Configration?", "Save Configration?",
                                        "Open Configration?", "Open Configration?", kQuestion}));
    for (const auto& box : dialogs.boxes()) EXPECT_EQ(box.buttons, BoxButtons::YesNo);
    ExpectDownloading();
}

TEST_F(ConfigurationTest, CtrlHAsksAndOnYesRunsTheWizardSwallowingTheKey) {
    StartUnit();
    window->PreTranslateKeyDown(Key::Control);
    dialogs.answer(BoxAnswer::No);
    EXPECT_FALSE(window->PreTranslateKeyDown(Key::H));
    EXPECT_EQ(runsOf(WindowTemplate::SpecialSetting), 0u);

    // Still armed: Yes runs the wizard (cancelled: no script), and the latch is released.
    EXPECT_TRUE(window->PreTranslateKeyDown(Key::H));
    EXPECT_EQ(runsOf(WindowTemplate::SpecialSetting), 1u);
    EXPECT_FALSE(window->PreTranslateKeyDown(Key::H));
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"Start special setting?", "Start special setting?"}));
    // The wizard opens beside the main window.
    const FakeControls& wizard = windows.modalRuns().back().window->controls;
    EXPECT_EQ(wizard.windowRect(),
              (Rect{main.windowRect().left + 140, main.windowRect().top + 20, 450, 70}));
}

TEST_F(ConfigurationTest, TheWizardsNextStepComparesThenDownloadsTheBlockAlone) {
    StartUnit();
    main.setText(StatusLabel, "Clear table...");  // left by the last transfer
    atCompare(true);
    runWizard(special_ids::BtnNextStep);

    ASSERT_EQ(compared.size(), 1u);
    EXPECT_EQ(compared[0].lines,
              std::vector<std::string>{"CN3        Signal Type & Direction  Type : TTL A/B, Normal "
                                       "Dir.  Type : TTL P/D, Normal Dir."});
    // No question for the wizard's download, and the label keeps its text.
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Start special setting?", kThreeOutputs}));
    ExpectDownloading();
    EXPECT_EQ(main.text(StatusLabel), "Clear table...");
    Block expected = UnitBlock();
    expected[2] = 0x0D;  // CN3: on, "2. P/D"
    EXPECT_EQ(window->Model().parameterBlock, expected);

    ticks(500, (1027 + 63) / 64);
    EXPECT_EQ(written(), BlockWriteOf(expected));
    report(0xFFFF);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Start special setting?", kThreeOutputs,
                                                    kDownloadComplete, kLoadComplete}));
    ExpectIdle();
    EXPECT_EQ(window->Model().connector(3).signalType, 3);
    EXPECT_EQ(main.text(BtnType), "Type : TTL P/D, Normal Dir.");
}

// While the wizard's download runs, OPEN, by its button or by Ctrl+O, asks for no file: only the
// wizard's block goes out, and the reload decodes it.
TEST_F(ConfigurationTest, OpeningWhileTheWizardsDownloadRunsIsIgnored) {
    StartUnit();
    atCompare(true);
    runWizard(special_ids::BtnNextStep);
    ExpectDownloading();
    const Block wizardBlock = window->Model().parameterBlock;
    ASSERT_NE(wizardBlock, UnitBlock());
    const std::vector<std::string> boxesBefore = boxTexts();

    files.put("unit.dat", FileOf(FileBlock(), kUnitType));
    for (int i = 0; i < 2; ++i) dialogs.chooseFile("unit.dat");
    atCompare(true);
    press(BtnOpen);
    window->PreTranslateKeyDown(Key::Control);
    dialogs.answer(BoxAnswer::Yes);
    window->PreTranslateKeyDown(Key::O);
    EXPECT_TRUE(dialogs.fileFilters().empty());
    EXPECT_EQ(runsOf(WindowTemplate::Compare), 1u);
    std::vector<std::string> expected = boxesBefore;
    expected.push_back("Open Configration?");
    EXPECT_EQ(boxTexts(), expected);
    EXPECT_EQ(window->Model().parameterBlock, wizardBlock);

    ticks(500, (1027 + 63) / 64 + 2);
    EXPECT_EQ(written(), BlockWriteOf(wizardBlock));
    report(0xFFFF);
    EXPECT_EQ(lastBoxes(2), (std::vector<std::string>{kDownloadComplete, kLoadComplete}));
    ExpectIdle();
    EXPECT_EQ(window->Model().parameterBlock, wizardBlock);
}

// SAVE needs no unit: once the link is gone, the file still carries the block and the type code
// the unit last gave (5 here, neither the 0 of a window that never had a unit nor kUnitType).
struct DisconnectCase {
    const char* name;
    int how;  // 0: the watchdog runs out, 1: the adapter is pulled, 2: Connect cannot open
};

void PrintTo(const DisconnectCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveAfterADisconnect : public ConfigurationTest,
                             public ::testing::WithParamInterface<DisconnectCase> {};

TEST_P(SaveAfterADisconnect, CarriesTheTypeCodeLastRead) {
    constexpr int kLastType = 5;
    StartLoaded(kLastType, ImageOf(UnitBlock()));
    switch (GetParam().how) {
        case 0:
            for (int i = 0; i < 200 && window->Connected(); ++i) tick(50);
            break;
        case 1:
            port.raise(IPort::DeviceGone);
            break;
        default:
            port.failEveryOpen(OpenFailure::NoDevice);
            press(BtnCom);
            press(BtnConnect);
            break;
    }
    ASSERT_FALSE(window->Connected());
    dialogs.chooseFile("/t/after");
    press(BtnSave);
    ASSERT_TRUE(files.has("/t/after.dat"));
    EXPECT_EQ(files.bytes("/t/after.dat"), FileOf(UnitBlock(), kLastType));
}

INSTANTIATE_TEST_SUITE_P(Ways, SaveAfterADisconnect,
                         ::testing::Values(DisconnectCase{"WatchdogRanOut", 0},
                                           DisconnectCase{"AdapterPulled", 1},
                                           DisconnectCase{"ConnectCouldNotOpen", 2}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// How a run of the wizard ends without a download.
struct WizardEnd {
    const char* name;
    int end;         // the wizard's button, or Esc
    bool connected;  // whether a unit answers
    bool goOn;       // what the operator does at the compare, if it opens
    std::size_t compares;
};

class WizardEnds : public ConfigurationTest, public ::testing::WithParamInterface<WizardEnd> {};

TEST_P(WizardEnds, LeaveTheModelAndTheBlockAsTheyWereWhenTheWizardOpened) {
    const WizardEnd& c = GetParam();
    if (c.connected) {
        StartUnit();
    } else {
        port.failEveryOpen(OpenFailure::NoDevice);
        Start();
    }
    const ChannelModel before = window->Model();
    if (c.compares > 0) atCompare(c.goOn);
    runWizard(c.end);
    EXPECT_EQ(runsOf(WindowTemplate::SpecialSetting), 1u);
    EXPECT_EQ(compared.size(), c.compares);
    EXPECT_EQ(window->Model(), before);
    EXPECT_FALSE(window->Transfer().busy);
    if (c.connected) ExpectOnlyPolls();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, WizardEnds,
    ::testing::Values(WizardEnd{"Cancel", special_ids::BtnCancel, true, true, 0},
                      WizardEnd{"Esc", kIdCancel, true, true, 0},
                      WizardEnd{"StoppedAtTheCompare", special_ids::BtnNextStep, true, false, 1},
                      WizardEnd{"NextStepWithoutAUnit", special_ids::BtnNextStep, false, true, 0}),
    [](const ::testing::TestParamInfo<WizardEnd>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace vorn::test
