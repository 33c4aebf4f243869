#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "app/CExtDataOpen.h"
#include "app/ConversionIds.h"
#include "app/MainWindowIds.h"
#include "app/PreviewIds.h"
#include "comp/CompTexts.h"
#include "comp/OpenTable.h"
#include "comp/PointFile.h"

// The conversion window at window level, reached through the main window: "Convert RTL to
// Table" showing it with fresh copies, the offset and "Get Current count", "Open RTL && Set
// table" with a good, a broken and an unreadable file, the file label, "Make file" with the
// direction question, and the download request with its latch.
namespace vorn::test {
namespace {

using namespace conversion_ids;

// The filters are compared whole, spelling included. The first and third differ only in the
// extension, the second and third only in the word before the bracket, and that word is what tells
// the "Make file" dialog from the download's report dialog.
constexpr const char* kRtlFilter = "Configration (*.rtl) | *.rtl|";
constexpr const char* kPointFileFilter = "CompTable (*.comp) | *.comp|";
constexpr const char* kReportFilter = "Configration (*.comp) | *.comp|";
// Asks whether the measuring direction and the signal direction agree: Yes writes the rows as
// listed, No reversed. The comparison is by bytes, so this source needs the same text encoding as
// the window's.
constexpr const char* kDirection = "측정 방향과 VORN의 신호 방향이 일치 합니까?";

// A laser-calibration file of four targets on one line, in millimetres, with these deviations
// (um).
std::string Calibration(const std::vector<std::string>& deviations,
                        const std::string& targets = "0.0  5.0  10.0  15.0") {
    std::string text =
        "RTL\r\nAxis X\r\nRun 1\r\nBidirectional\r\nDate\r\nOperator\r\nMachine\r\n"
        "Targets: " +
        std::to_string(deviations.size()) + "\r\nTarget positions (mm)\r\n" + targets +
        "\r\nDEVIATIONS::\r\nTarget  Run  Deviation(um)\r\n";
    int target = 1;
    for (const std::string& d : deviations) text += std::to_string(target++) + "  1  " + d + "\r\n";
    return text + "EOF::\r\n";
}

const std::string kGood = Calibration({"0.4", "1.6", "2.5", "-0.5"});
// The loaded window's copies: R = 20 um x 1000 / 800 ("x100") = 25 nm and D = 8192, so the table
// positions lie 204.8 um apart. Targets 0.2048 mm apart give points 205 um apart, and each
// table position falls on a plateau: sample i is deviation i in nanometres, and the sample at -D
// is the first deviation too.
const std::string kOnThePlateaus =
    Calibration({"1", "3", "2", "-1"}, "0.0  0.2048  0.4096  0.6144");

// The table of kOnThePlateaus, step by step over R: 1000, 2000, -1000 and -3000 nm. -40 + 0.5
// truncates toward zero to -39, and the carried -25 nm never makes a whole count again.
TableEntries OnThePlateausTable() {
    TableEntries e{};
    e[0] = 40;
    e[1] = 80;
    e[2] = -39;
    e[3] = -120;
    e[1023] = 40;
    return e;
}

// A level deviation of 1 um: entries 0 and 1023 are 1000 nm over R, every other step is 0.
const std::string kLevel = Calibration({"1", "1", "1", "1"});
// 900 um between two targets 5 mm apart: far more than 127 counts a table position.
const std::string kBroken = Calibration({"0", "900", "0", "0"});

class ConversionWindow : public MainWindowHarness {
  protected:
    void SetUp() override {
        MainWindowHarness::SetUp();
        files.put("/rtl/good.rtl", kGood);
        files.put("/rtl/broken.rtl", kBroken);
        files.put("/rtl/plateaus.rtl", kOnThePlateaus);
        files.put("/rtl/level.rtl", kLevel);
    }

    // The window exists only after Start or StartLoaded, so this and convPress need one of them to
    // have run; before that the pointer may be null.
    FakeControls& conversion() { return windows.modeless(WindowTemplate::Conversion)->controls; }
    CExtDataOpen& logic() { return window->Conversion(); }
    void convPress(int id) { windows.modeless(WindowTemplate::Conversion)->logic->OnCommand(id); }

    // "Open RTL && Set table" with the file chosen in its dialog.
    void open(const std::string& path) {
        dialogs.chooseFile(path);
        convPress(BtnOpenRtl);
    }
    std::vector<int> positions(int n) const {
        const auto& all = window->Table().points.positions;
        return std::vector<int>(all.begin(), all.begin() + n);
    }
    std::vector<int> values(int n) const {
        const auto& all = window->Table().points.values;
        return std::vector<int>(all.begin(), all.begin() + n);
    }
    // Drives a started download to its end: both halves out, each answered by the final
    // progress report.
    void finishDownload() {
        for (int half = 0; half < 2; ++half) {
            ticks(500, 20);
            feed(ProgressFrame(rsp::ProgressFinished));
            tick(500);
        }
    }
    std::size_t reportDialogs() const {
        std::size_t n = 0;
        for (const std::string& filter : dialogs.fileFilters()) n += filter == kReportFilter;
        return n;
    }
};

TEST_F(ConversionWindow, IsCreatedHiddenAndShownBesideTheMainWindowByConvertRtlToTable) {
    StartLoaded();
    ASSERT_NE(windows.modeless(WindowTemplate::Conversion), nullptr);
    EXPECT_FALSE(conversion().windowShown());
    EXPECT_EQ(conversion().text(EditOffset), "0");
    EXPECT_FALSE(logic().Latched());

    // The place is worked out when the window is shown, so the main window is moved first: its
    // corner 30, 40 gives 450, 300, which is 420 to the right and 260 down.
    main.setWindowRect({30, 40, 440, 565});
    press(main_ids::BtnConvertRtl);
    EXPECT_TRUE(conversion().windowShown());
    EXPECT_EQ(conversion().windowRect(), (Rect{450, 300, 328, 260}));
    EXPECT_EQ(logic().Copies().connector, 1);
    EXPECT_EQ(logic().Copies().resolution, window->Model().resolution);

    convPress(BtnClose);
    EXPECT_FALSE(conversion().windowShown());
    press(main_ids::BtnConvertRtl);
    convPress(kIdCancel);  // Esc and the close box hide it too
    EXPECT_FALSE(conversion().windowShown());
    // True means the key was swallowed, so Enter goes no further.
    EXPECT_TRUE(logic().PreTranslateKeyDown(Key::Enter));
}

TEST_F(ConversionWindow, GetCurrentCountCopiesTheCountOfTheConnectorItWasShownFor) {
    StartLoaded();
    feedPositionReport({-1234, 5678, 9, 10});
    tick(0);
    press(main_ids::BtnConvertRtl);
    convPress(BtnGetCurrentCount);
    EXPECT_EQ(conversion().text(EditOffset), "-1234");

    // The count stays live; the connector is the one of the last show.
    feedPositionReport({4321, 5678, 9, 10});
    tick(0);
    // Selects CN2 in the main window without showing the conversion window again, so the next
    // press still gives CN1's 4321 and not 5678.
    press(main_ids::BtnCn2);
    convPress(BtnGetCurrentCount);
    EXPECT_EQ(conversion().text(EditOffset), "4321");
    press(main_ids::BtnConvertRtl);
    convPress(BtnGetCurrentCount);
    EXPECT_EQ(conversion().text(EditOffset), "5678");
}

TEST_F(ConversionWindow, AGoodFileBecomesTheWorkingTableAndItsNameTheLabel) {
    StartLoaded();
    press(main_ids::BtnConvertRtl);
    ASSERT_GT(logic().Copies().resolution, 0.0f);
    EXPECT_EQ(conversion().text(LabelFile), "Static");
    const std::size_t boxes = dialogs.boxes().size();
    open("/rtl/good.rtl");
    EXPECT_EQ(dialogs.fileFilters().back(), kRtlFilter);
    EXPECT_EQ(conversion().text(LabelFile), "/rtl/good.rtl");
    EXPECT_EQ(dialogs.boxes().size(), boxes);  // success shows nothing else
    EXPECT_EQ(window->Table().points.count, 6);
    EXPECT_EQ(window->Table().pointSpacing, 5000);
    EXPECT_EQ(positions(6), (std::vector<int>{-5000, 0, 5000, 10000, 15000, 20000}));
    // 2.5 and -0.5 rounded away from zero; the ends repeat their neighbours.
    EXPECT_EQ(values(6), (std::vector<int>{0, 0, 2, 3, -1, -1}));

    ASSERT_EQ(logic().Copies().resolution, 25.0f);
    open("/rtl/plateaus.rtl");
    EXPECT_EQ(window->Table().pointSpacing, 205);
    EXPECT_EQ(positions(6), (std::vector<int>{-205, 0, 205, 410, 615, 820}));
    EXPECT_EQ(window->Table().entries, OnThePlateausTable());
    EXPECT_EQ(conversion().text(LabelFile), "/rtl/plateaus.rtl");
}

// What the window copied when it was shown builds the table, whatever changed in the main window
// since: a resolution recomputed from field 1054 (160 um with "x100": 200 nm), or another
// connector selected.
TEST_F(ConversionWindow, TheTableIsBuiltWithTheCopiesTakenWhenTheWindowWasShown) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"resolution recomputed",
         [this] {
             main.setText(main_ids::EditPitch, "160");
             dialogs.answer(BoxAnswer::Yes);
             press(main_ids::BtnOpenTable);  // the dialog is cancelled
             ASSERT_EQ(window->Model().resolution, 200.0f);
         }},
        {"CN3 selected", [this] { press(main_ids::BtnCn3); }},
    };
    StartLoaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(main_ids::BtnCn1);
        main.setText(main_ids::EditPitch, "20");
        dialogs.answer(BoxAnswer::Yes);
        press(main_ids::BtnOpenTable);
        press(main_ids::BtnConvertRtl);
        ASSERT_EQ(logic().Copies().resolution, 25.0f);
        c.change();
        const std::size_t boxes = dialogs.boxes().size();
        open("/rtl/level.rtl");
        EXPECT_EQ(dialogs.boxes().size(), boxes);
        EXPECT_EQ(conversion().text(LabelFile), "/rtl/level.rtl");
        TableEntries expected{};
        expected[0] = 40;
        expected[1023] = 40;
        EXPECT_EQ(window->Table().entries, expected);
    }
}

TEST_F(ConversionWindow, TheOffsetFieldShiftsThePositions) {
    StartLoaded();
    press(main_ids::BtnConvertRtl);
    conversion().setText(EditOffset, "1000");
    open("/rtl/good.rtl");
    // The shift: 1000 counts x 25 / 100 = 250.
    ASSERT_EQ(logic().Copies().resolution, 25.0f);
    EXPECT_EQ(positions(6), (std::vector<int>{-4750, 250, 5250, 10250, 15250, 20250}));

    // A field that holds no number is an offset of 0.
    conversion().setText(EditOffset, "abc");
    open("/rtl/good.rtl");
    EXPECT_EQ(window->Table().points.positions[1], 0);
}

TEST_F(ConversionWindow, ABrokenFileShowsOpenDataErrorAndKeepsThePointsConverted) {
    StartLoaded();
    press(main_ids::BtnConvertRtl);
    open("/rtl/broken.rtl");
    EXPECT_EQ(conversion().text(LabelFile), "Open data error!");
    EXPECT_EQ(positions(6), (std::vector<int>{-5000, 0, 5000, 10000, 15000, 20000}));
    EXPECT_EQ(values(6), (std::vector<int>{0, 0, 900, 0, 0, 0}));
    // Positions 0 and 204.8 um hold the first plateau's 0; the ramp's first step, 31920 nm at
    // 409.6 um, leaves the range: nothing was written but zeros, and the negative side is flat.
    EXPECT_EQ(window->Table().entries, TableEntries{});
}

TEST_F(ConversionWindow, ACancelledDialogOrAnUnreadableFileChangesNothing) {
    StartLoaded();
    press(main_ids::BtnConvertRtl);
    // A good file comes first so that the table and the label both have something to lose.
    open("/rtl/good.rtl");
    const WorkingTable before = window->Table();
    const std::size_t boxes = dialogs.boxes().size();

    dialogs.chooseFile(std::nullopt);
    convPress(BtnOpenRtl);
    open("/rtl/missing.rtl");
    // The locked file holds the broken text: if it were read after all, both the label and the
    // table would change.
    files.put("/rtl/locked.rtl", kBroken);
    files.failRead("/rtl/locked.rtl");
    open("/rtl/locked.rtl");

    EXPECT_EQ(window->Table(), before);
    EXPECT_EQ(conversion().text(LabelFile), "/rtl/good.rtl");
    EXPECT_EQ(dialogs.boxes().size(), boxes);
}

TEST_F(ConversionWindow, ALongPathIsShownShortened) {
    StartLoaded();
    press(main_ids::BtnConvertRtl);
    const std::string path = "/calibration/laser/2024/machine-7/axis-x/run-01.rtl";
    // The path has 51 characters. The first 23, four dots and the last 23 make 50, so
    // "/calibration/laser/2024" and "ine-7/axis-x/run-01.rtl" remain around the dots.
    ASSERT_GT(path.size(), 50u);
    files.put(path, kGood);
    open(path);
    EXPECT_EQ(conversion().text(LabelFile),
              path.substr(0, 23) + "...." + path.substr(path.size() - 23));
}

TEST_F(ConversionWindow, AFileAboveWhatIsReadWholeIsRefusedWithItsText) {
    StartLoaded();
    press(main_ids::BtnConvertRtl);
    const WorkingTable before = window->Table();
    std::string huge = kGood;
    // One byte over the limit, made of good text padded with spaces, so the size is the reason for
    // the refusal.
    huge.resize(MaxTableFileBytes + 1, ' ');
    files.put("/rtl/huge.rtl", huge);
    open("/rtl/huge.rtl");
    ASSERT_FALSE(dialogs.boxes().empty());
    EXPECT_EQ(dialogs.boxes().back().text, comp_text::FileTooLarge);
    EXPECT_EQ(window->Table(), before);
}

TEST_F(ConversionWindow, Cn3AndCn4AreRefusedWithTheReason) {
    StartLoaded();
    for (const int button : {main_ids::BtnCn3, main_ids::BtnCn4}) {
        SCOPED_TRACE(button);
        press(button);
        // Shown again for each button, because the connector is taken at the show. Nothing
        // succeeds in either round, so the label and the offset still hold their first texts in
        // the second.
        press(main_ids::BtnConvertRtl);
        const WorkingTable before = window->Table();
        const std::size_t boxes = dialogs.boxes().size();

        open("/rtl/good.rtl");
        ASSERT_EQ(dialogs.boxes().size(), boxes + 1);
        EXPECT_EQ(dialogs.boxes().back().text, comp_text::TableConnectorOnly);
        EXPECT_EQ(dialogs.boxes().back().buttons, BoxButtons::Ok);
        EXPECT_EQ(window->Table(), before);
        EXPECT_EQ(conversion().text(LabelFile), "Static");

        convPress(BtnGetCurrentCount);
        ASSERT_EQ(dialogs.boxes().size(), boxes + 2);
        EXPECT_EQ(dialogs.boxes().back().text, comp_text::TableConnectorOnly);
        EXPECT_EQ(conversion().text(EditOffset), "0");
    }
}

TEST_F(ConversionWindow, MakeFileAsksTheDirectionAndWritesThePointFileWhole) {
    StartLoaded();
    press(main_ids::BtnConvertRtl);
    open("/rtl/good.rtl");
    const PointList& points = window->Table().points;

    dialogs.answer(BoxAnswer::Yes);
    dialogs.chooseFile("/out/table");
    convPress(BtnMakeFile);
    EXPECT_EQ(dialogs.boxes().back().text, kDirection);
    EXPECT_EQ(dialogs.boxes().back().buttons, BoxButtons::YesNo);
    EXPECT_EQ(dialogs.fileFilters().back(), kPointFileFilter);
    ASSERT_TRUE(files.has("/out/table.comp"));
    EXPECT_EQ(dialogs.saveTargets(), std::vector<std::string>{"/out/table.comp"});
    EXPECT_EQ(files.text("/out/table.comp"), WritePointFile(points, RowOrder::AsListed));

    // No: the rows run backwards with their signs changed; a name ending in ".comp" stays.
    dialogs.answer(BoxAnswer::No);
    dialogs.chooseFile("/out/reversed.comp");
    convPress(BtnMakeFile);
    ASSERT_TRUE(files.has("/out/reversed.comp"));
    const std::string reversed = files.text("/out/reversed.comp");
    EXPECT_EQ(reversed, WritePointFile(points, RowOrder::Reversed));
    EXPECT_NE(reversed.find("\r\n1                 ,-20000                 ,1\r\n"),
              std::string::npos);
    EXPECT_EQ(files.writes().size(), 2u);
}

// "Make file" writes the values in micrometres; "Open Compensation Table" reads them as
// nanometres, so 20 um of correction is a fifth of a count of 125 nm.
TEST_F(ConversionWindow, AMadeFileOpenedAgainThatBuildsOnlyZerosSaysSoInABoxAndThePreview) {
    StartLoaded();
    files.put("/rtl/twenty.rtl", Calibration({"0", "20", "-20", "0"}));
    press(main_ids::BtnConvertRtl);
    open("/rtl/twenty.rtl");
    dialogs.answer(BoxAnswer::Yes);
    dialogs.chooseFile("/out/twenty");
    convPress(BtnMakeFile);
    ASSERT_TRUE(files.has("/out/twenty.comp"));

    main.setText(main_ids::EditPitch, "100");  // R = 125 nm
    dialogs.answer(BoxAnswer::No);
    dialogs.answer(BoxAnswer::No);
    dialogs.chooseFile("/out/twenty.comp");
    press(main_ids::BtnOpenTable);
    ASSERT_FALSE(dialogs.boxes().empty());
    EXPECT_EQ(dialogs.boxes().back().text, comp_text::EveryEntryZero);
    EXPECT_EQ(dialogs.boxes().back().buttons, BoxButtons::Ok);
    EXPECT_EQ(dialogs.opened(), std::vector<std::string>{"/out/twenty.comp"});
    EXPECT_EQ(window->Table().points.values[2], 20);
    EXPECT_EQ(window->Table().entries, TableEntries{});

    press(main_ids::BtnTablePreview);
    EXPECT_EQ(
        windows.modeless(WindowTemplate::TablePreview)->controls.text(preview_ids::LabelRange),
        comp_text::EveryEntryZeroNote);
}

TEST_F(ConversionWindow, MakeFileWritesNothingWhenTheSaveDialogIsCancelled) {
    StartLoaded();
    press(main_ids::BtnConvertRtl);
    dialogs.chooseFile(std::nullopt);
    convPress(BtnMakeFile);
    // Looks at the list of writes and not at one path, so a write under any name would be caught.
    EXPECT_TRUE(files.writes().empty());
}

TEST_F(ConversionWindow, AFailedWriteIsReportedAndLeavesTheOldFile) {
    StartLoaded();
    press(main_ids::BtnConvertRtl);
    open("/rtl/good.rtl");
    // The old content is put there before the failure is set, so the last check can tell an
    // untouched file from an emptied or half-written one.
    files.put("/out/table.comp", std::string("old"));
    files.failWrite("/out/table.comp");
    dialogs.chooseFile("/out/table.comp");
    convPress(BtnMakeFile);
    ASSERT_FALSE(dialogs.boxes().empty());
    EXPECT_EQ(dialogs.boxes().back().text,
              std::string(comp_text::PointFileNotSaved) + "\nCannot write /out/table.comp");
    EXPECT_EQ(dialogs.boxes().back().buttons, BoxButtons::Ok);
    EXPECT_EQ(files.text("/out/table.comp"), "old");
}

TEST_F(ConversionWindow, DownloadTableAsksOnceUntilTheTransferHasFinished) {
    StartLoaded();
    press(main_ids::BtnConvertRtl);
    open("/rtl/good.rtl");

    convPress(BtnDownload);
    EXPECT_TRUE(window->Transfer().busy);
    EXPECT_TRUE(logic().Latched());
    EXPECT_EQ(reportDialogs(), 1u);  // the download's table report, asked inside the request

    convPress(BtnDownload);  // swallowed by the latch: a request would be refused and release it
    EXPECT_EQ(reportDialogs(), 1u);
    EXPECT_TRUE(logic().Latched());

    // The end of the transfer releases the latch, so the press after it asks for a second report.
    finishDownload();
    EXPECT_FALSE(window->Transfer().busy);
    EXPECT_EQ(dialogs.boxes().back().text, "Download Complete!!");
    EXPECT_FALSE(logic().Latched());

    convPress(BtnDownload);
    EXPECT_EQ(reportDialogs(), 2u);
    EXPECT_TRUE(logic().Latched());
}

TEST_F(ConversionWindow, ARefusedRequestReleasesTheLatchAtOnce) {
    // Set before Start, which tries to open the port, so the window comes up unconnected.
    port.failEveryOpen(OpenFailure::NoDevice);
    Start();
    ASSERT_FALSE(window->Connected());
    press(main_ids::BtnConvertRtl);
    convPress(BtnDownload);
    EXPECT_FALSE(logic().Latched());
    EXPECT_FALSE(window->Transfer().busy);
    // The refusal comes before the report dialog is asked for.
    EXPECT_EQ(reportDialogs(), 0u);
}

TEST_F(ConversionWindow, ReleaseLatchLetsTheNextPressAskAgain) {
    StartLoaded();
    press(main_ids::BtnConvertRtl);
    convPress(BtnDownload);
    ASSERT_TRUE(logic().Latched());
    logic().ReleaseLatch();
    EXPECT_FALSE(logic().Latched());
    // The main window is still busy with the first download: it refuses, and the latch stays
    // released.
    convPress(BtnDownload);
    // Shows that the press got through: a press swallowed by the latch would have left it set.
    EXPECT_FALSE(logic().Latched());
    EXPECT_EQ(reportDialogs(), 1u);
}

}  // namespace
}  // namespace vorn::test
