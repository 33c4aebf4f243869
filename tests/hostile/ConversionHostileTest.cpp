#include <string>
#include <vector>

#include "CompFixtures.h"
#include "HostileWindow.h"
#include "app/ConversionIds.h"
#include "app/MainWindowIds.h"
#include "comp/CalibrationFile.h"

// The conversion window's "Open RTL && Set table" with hostile laser-calibration files, chosen in
// its open dialog and read through QtFiles. A file is refused with a box (its size, its target
// count) or converted as the tool reads such files, a failed read keeping what the last file
// gave; a refused or unreadable file leaves the working table and the file label as they were.
namespace vorn::test {
namespace {

using namespace conversion_ids;

enum class Table {
    Before,          // the working table and the label as they were
    AsPreviousFile,  // the table the previous file gave, under the new file's label
    AsGoodFile,      // the table the good file gives, read after it to compare
    Converted,       // converted from what could be read, with this point count
};

struct ConversionResult {
    std::vector<std::string> boxes;
    Table table = Table::Before;
    int pointCount = 0;
    bool buildFails = false;  // the label says "Open data error!"
};

using Row = HostileRow<ConversionResult>;

const std::string kTooLarge = "File size error! (16 MB max)";
const std::string kCountRefused = "Target count error! (0 ~ 500)";

fixture::Rtl Good() {
    return {fixture::Targets(4, 5.0), {"0.4", "1.6", "2.5", "-0.5"}, {}, {}, true};
}
// The file opened before each row: the same targets, other deviations.
fixture::Rtl Previous() {
    return {fixture::Targets(4, 5.0), {"1", "-1", "2", "0"}, {}, {}, true};
}

const std::string kGood = Good().Text();

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

Row File(const std::string& name, const Bytes& bytes, ConversionResult result) {
    return {name, [bytes](HostileFolder& f) { return f.File("c.rtl", bytes); }, std::move(result)};
}

ConversionResult AsGoodFile() {
    return {{}, Table::AsGoodFile};
}

ConversionResult AsPreviousFile() {
    return {{}, Table::AsPreviousFile};
}

ConversionResult Converted(int pointCount, bool buildFails = false) {
    return {{}, Table::Converted, pointCount, buildFails};
}

ConversionResult Refused(const std::string& box) {
    return {{box}, Table::Before};
}

std::vector<Row> Rows() {
    fixture::Rtl noMarker = Good();
    fixture::Rtl outOfRange = Good();
    outOfRange.deviations[1] = "1e30";
    fixture::Rtl notNumbers = Good();
    notNumbers.deviations = {"n/a", "-", "x1", ""};
    fixture::Rtl negative = Good();
    negative.countLine = -1;
    fixture::Rtl above = Good();
    above.countLine = MaxTargets + 1;
    const std::string cut = kGood.substr(0, kGood.find("DEVIATIONS::"));
    std::vector<Row> rows{
        File("CrLf", BytesOf(kGood), AsGoodFile()),
        File("LfOnly", BytesOf(LfOnly(kGood)), AsGoodFile()),
        File("Utf16", Utf16(kGood), AsGoodFile()),
        File("Utf8Mark", Utf8Marked(kGood), AsGoodFile()),
        LongFileRow("VeryLongLine", "c.rtl", Split(kGood, "Header line 1", 10u << 20, 'h'),
                    AsGoodFile()),
        File(
            "NulPadding",
            [] {
                Bytes padded = BytesOf(kGood);
                padded.resize(padded.size() + 4096, 0);
                return padded;
            }(),
            AsGoodFile()),
        // Deviations that cannot be read, or are not there, keep the previous file's.
        File("DeviationsNotNumbers", BytesOf(notNumbers.Text()), AsPreviousFile()),
        File("TruncatedBeforeTheDeviations", BytesOf(cut), AsPreviousFile()),
        // Nothing to read: the count is the working table's point count (the previous four
        // targets and their two extra points), each target with its extra points again.
        File("Empty", {}, Converted(8)),
        File("Binary", Binary(8192), Converted(8)),
        File("OnlyNulBytes", Bytes(8192, 0), Converted(8)),
        // The deviations are looked for two lines after where the marker should have been.
        File("WithoutTheDeviationsMarker", BytesOf(Replaced(kGood, "DEVIATIONS::\r\n", "")),
             Converted(6)),
        // 500 targets over blank lines: none of their lines has a deviation.
        LongFileRow("BlankLines", "c.rtl",
                    {Replaced(kGood, "Targets: 4", "Targets: 500").substr(0, 200),
                     LargestText - 200, '\n', ""},
                    Converted(502)),
        // A deviation held at the int32 bound: no entry can take that step.
        File("DeviationOutOfRange", BytesOf(outOfRange.Text()), Converted(6, true)),
        {"Huge", [](HostileFolder& f) { return f.Sparse("c.rtl", BytesOf(kGood), HugeFileSize); },
         Refused(kTooLarge)},
        File("NegativeCount", BytesOf(negative.Text()), Refused(kCountRefused)),
        File("HugeCount", BytesOf(Replaced(kGood, "Targets: 4", "Targets: 99999999999")),
             Refused(kCountRefused)),
        File("CountAboveFiveHundred", BytesOf(above.Text()), Refused(kCountRefused)),
    };
    AddUnreadableRows(rows, "", "u.rtl", BytesOf(kGood), ConversionResult{}, false);
    return rows;
}

class HostileConversion : public HostileTable<ConversionResult> {
  protected:
    void convPress(int id) { windows.modeless(WindowTemplate::Conversion)->logic->OnCommand(id); }
    FakeControls& conversion() { return windows.modeless(WindowTemplate::Conversion)->controls; }

    void open(const std::string& path) {
        dialogs.chooseFile(path);
        convPress(BtnOpenRtl);
    }
    // The loaded window with the conversion window shown for CN1 and the previous file converted.
    void StartWithPreviousFile() {
        StartLoaded();
        dialogs = FakeDialogs{};
        press(main_ids::BtnConvertRtl);
        open(folder->File("previous.rtl", BytesOf(Previous().Text())));
        ASSERT_TRUE(boxTexts().empty());
        ASSERT_EQ(window->Table().points.count, 6);
        dialogs = FakeDialogs{};
    }
};

TEST_P(HostileConversion, GivesItsResultAndLeavesNothingHalfChanged) {
    const Row& row = GetParam();
    const ConversionResult& expected = row.result;
    StartWithPreviousFile();
    const WorkingTable before = window->Table();
    const std::string label = conversion().text(LabelFile);
    const std::string path = row.make(*folder);
    open(path);

    EXPECT_EQ(boxTexts(), expected.boxes);
    const std::string fileLabel = expected.buildFails ? "Open data error!" : FileLabel(path);
    switch (expected.table) {
        case Table::Before:
            EXPECT_EQ(window->Table(), before);
            EXPECT_EQ(conversion().text(LabelFile), label);
            break;
        case Table::AsPreviousFile:
            EXPECT_EQ(window->Table(), before);
            EXPECT_EQ(conversion().text(LabelFile), fileLabel);
            break;
        case Table::AsGoodFile: {
            EXPECT_EQ(conversion().text(LabelFile), fileLabel);
            const WorkingTable converted = window->Table();
            EXPECT_NE(converted, before);
            open(folder->File("good.rtl", BytesOf(kGood)));
            EXPECT_EQ(converted, window->Table());
            break;
        }
        case Table::Converted:
            EXPECT_EQ(conversion().text(LabelFile), fileLabel);
            EXPECT_EQ(window->Table().points.count, expected.pointCount);
            break;
    }
    EXPECT_TRUE(written().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, HostileConversion, testing::ValuesIn(Rows()),
                         RowName<ConversionResult>);

}  // namespace
}  // namespace vorn::test
