#include <optional>
#include <string>
#include <vector>

#include "HostileWindow.h"
#include "app/MainWindowIds.h"
#include "comp/ByteListFile.h"
#include "comp/PointFile.h"
#include "comp/TableReport.h"

// "Open Compensation Table" with hostile files of its three kinds, table memory file, byte list
// and point file, chosen in its open dialog and read through QtFiles: each gives a clear box or
// the result of reading it as the tool reads such files, and a refused or unreadable file leaves
// the working table as it was.
namespace vorn::test {
namespace {

using namespace main_ids;

enum class TableFile { Memory, ByteList, Points };

struct TableResult {
    TableFile kind;
    std::vector<std::string> boxes;       // after the questions
    std::optional<TableEntries> entries;  // none: the whole working table as before
    int pointCount = 0;                   // of a point file that was read
    bool viewer = false;
};

using Row = HostileRow<TableResult>;

constexpr std::int8_t kBefore = 7;
const std::string kTooLarge = "File size error! (16 MB max)";
const std::string kShortMemory = "Memory file error! (2048 bytes)";
const std::string kCountRefused = "Point count error! (0 ~ 1024)";

TableEntries Filled(std::int8_t value) {
    TableEntries entries{};
    entries.fill(value);
    return entries;
}

// A table memory whose CN1 lane (the even bytes) differs from the other.
Bytes Memory(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 3 + 1);
    return bytes;
}

TableEntries EvenBytes() {
    TableEntries entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = static_cast<std::int8_t>(static_cast<std::uint8_t>(2 * i * 3 + 1));
    }
    return entries;
}

TableEntries ByteListEntries() {
    TableEntries entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = static_cast<std::int8_t>(static_cast<int>(i % 200) - 100);
    }
    return entries;
}

const std::string kByteList = WriteByteListFile(ByteListEntries());

// The first entries as listed, the rest `rest` (as they were, unless said).
TableEntries Listed(const std::vector<int>& first, std::int8_t rest = kBefore) {
    TableEntries entries = Filled(rest);
    for (std::size_t i = 0; i < first.size(); ++i) entries[i] = static_cast<std::int8_t>(first[i]);
    return entries;
}

// With field 1054 at "100" (R = 125 nm) and CN1's distance 8192, table position i lies at
// i x 1024 um: these points give the samples 0, 250, 500, 500 ..., so entries 0 and 1 are 2.
PointList Ramp() {
    PointList points;
    const std::pair<int, int> rows[] = {{0, 0}, {1024, 250}, {2048, 500}, {3072, 750}};
    for (const auto& [position, value] : rows) {
        points.positions[static_cast<std::size_t>(points.count)] = position;
        points.values[static_cast<std::size_t>(points.count++)] = value;
    }
    return points;
}

TableEntries RampEntries() {
    return Listed({2, 2}, 0);
}

const std::string kPoints = WritePointFile(Ramp(), RowOrder::AsListed);
const std::string kRowSpaces(17, ' ');

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The point file up to and including row `rows`.
std::string FirstRows(int rows) {
    return kPoints.substr(0, kPoints.find(std::to_string(rows + 1) + kRowSpaces + ","));
}

std::string PointHeader(const std::string& count) {
    return "mode:Normal(0)Cross(1) ,0\r\nTable code: ,111\r\n\r\nLine: ," + count + "\r\n\r\n" +
           "No.                ,Position(um)               ,Value(um)\r\n";
}

Row File(const std::string& name, const std::string& file, const Bytes& bytes, TableResult r) {
    return {name, [file, bytes](HostileFolder& f) { return f.File(file, bytes); }, std::move(r)};
}

Row Huge(const std::string& name, const std::string& file, const Bytes& head, TableResult r) {
    return {name, [file, head](HostileFolder& f) { return f.Sparse(file, head, HugeFileSize); },
            std::move(r)};
}

TableResult Memory(std::vector<std::string> boxes, std::optional<TableEntries> entries) {
    return {TableFile::Memory, std::move(boxes), std::move(entries)};
}

TableResult ByteList(std::optional<TableEntries> entries,
                     std::vector<std::string> boxes = {"Complete"}) {
    return {TableFile::ByteList, std::move(boxes), std::move(entries)};
}

TableResult Points(TableEntries entries, int count, std::vector<std::string> boxes = {}) {
    const bool viewer = boxes.empty();
    return {TableFile::Points, std::move(boxes), std::move(entries), count, viewer};
}

// A file with no point count, or none of whose rows holds a number, read as a point file: the
// all-zero table, and the box that says its download would clear the unit's before the file is
// shown.
TableResult PointsWithoutPoints(int count, const std::string& why) {
    return {TableFile::Points,
            {why + "\nThe table is all 0: downloading it clears the unit's table."},
            Filled(0),
            count,
            true};
}

// A point file read and built, with values that are not 0, into nothing but zeros: the file is
// shown after the box that says so.
TableResult PointsWithoutEntries(int count) {
    return {TableFile::Points,
            {"Every table entry is 0, though the point values are not (micrometres read as "
             "nanometres?)"},
            Filled(0),
            count,
            true};
}

TableResult Refused(TableFile kind, std::string box) {
    return {kind, {std::move(box)}, std::nullopt};
}

// Nothing happens, as after a cancelled dialog.
TableResult Nothing(TableFile kind) {
    return {kind, {}, std::nullopt};
}

std::vector<Row> Rows() {
    const Bytes points = BytesOf(kPoints);
    const Bytes byteList = BytesOf(kByteList);
    std::vector<Row> rows{
        // Table memory files: the first 2048 bytes, byte for byte.
        File("MemoryFile", "t.mem", Memory(2048), Memory({}, EvenBytes())),
        File("MemoryFileLonger", "t.mem", Memory(5000), Memory({}, EvenBytes())),
        File("MemoryFileEmpty", "t.mem", {}, Memory({kShortMemory}, std::nullopt)),
        File("MemoryFileTruncated", "t.mem", Memory(2047), Memory({kShortMemory}, std::nullopt)),
        Huge("MemoryFileHuge", "t.mem", Memory(2048), Memory({}, EvenBytes())),
        File("MemoryFileNulBytes", "t.mem", Bytes(2048, 0), Memory({}, Filled(0))),
        // A text of 2048 bytes is taken byte for byte: every even byte is the digit 7.
        File("MemoryFileText", "t.mem", BytesOf(LfOnly(WriteByteListFile(Filled(7)))),
             Memory({}, Filled('7'))),
        File("MemoryFileUtf16Text", "t.mem", Utf16(kByteList.substr(0, 500)),
             Memory({kShortMemory}, std::nullopt)),

        // Byte lists: a number at the start of each of 1024 lines, its low 8 bits the entry.
        File("ByteListCrLf", "t.mtb", byteList, ByteList(ByteListEntries())),
        File("ByteListLfOnly", "t.mtb", BytesOf(LfOnly(kByteList)), ByteList(ByteListEntries())),
        File("ByteListUtf16", "t.mtb", Utf16(kByteList), ByteList(ByteListEntries())),
        File("ByteListUtf8Mark", "t.mtb", Utf8Marked(kByteList), ByteList(ByteListEntries())),
        // The missing lines keep their entries, and "Complete" is still shown.
        File("ByteListEmpty", "t.mtb", {}, ByteList(std::nullopt)),
        File("ByteListTruncated", "t.mtb", BytesOf("-100\r\n-99\r\n-98\r\n1"),
             ByteList(Listed({-100, -99, -98, 1}))),
        Huge("ByteListHuge", "t.mtb", byteList, Refused(TableFile::ByteList, kTooLarge)),
        File("ByteListBinary", "t.mtb", Binary(8192), ByteList(std::nullopt)),
        File("ByteListNulBytes", "t.mtb", Bytes{'1', '\r', '\n', 0, 0, 0, '\r', '\n', '3'},
             ByteList(Listed({1, kBefore, 3}))),
        // Saturated at the int32 bounds, then the low 8 bits.
        File("ByteListOutOfRange", "t.mtb",
             BytesOf("99999999999\r\n-99999999999\r\n300\r\n-129\r\n"),
             ByteList(Listed({-1, 0, 44, 127}))),
        File("ByteListNotNumbers", "t.mtb", BytesOf("abc\r\n--5\r\n0x10\r\n 4 5\r\n"),
             ByteList(Listed({kBefore, kBefore, 0, 4}))),
        LongFileRow("ByteListVeryLongLine", "t.mtb", {"", 10u << 20, '1', "\r\n5\r\n"},
                    ByteList(Listed({-1, 5}))),
        // A number is looked for across blank lines: every entry finds the one at the end.
        LongFileRow("ByteListBlankLines", "t.mtb", {"", LargestText, '\n', "5\r\n"},
                    ByteList(Filled(5))),

        // Point files: built for CN1 and shown; a count outside 0..1024 refused.
        File("PointFileCrLf", "p.comp", points, Points(RampEntries(), 4)),
        File("PointFileLfOnly", "p.comp", BytesOf(LfOnly(kPoints)), Points(RampEntries(), 4)),
        File("PointFileUtf16", "p.comp", Utf16(kPoints), Points(RampEntries(), 4)),
        File("PointFileUtf8Mark", "p.comp", Utf8Marked(kPoints), Points(RampEntries(), 4)),
        File("PointFileAsCsv", "p.csv", points, Points(RampEntries(), 4)),
        // A count that cannot be read keeps the last one (none yet), and the points are 0.
        File("PointFileEmpty", "p.comp", {},
             PointsWithoutPoints(0, "Point file error! (no point count)")),
        File("PointFileBinary", "p.comp", Binary(8192),
             PointsWithoutPoints(0, "Point file error! (no point count)")),
        File("PointFileOnlyNulBytes", "p.comp", Bytes(8192, 0),
             PointsWithoutPoints(0, "Point file error! (no point count)")),
        // Rows cut off are points at 0: nothing is left to cover a table position, though the
        // rows read hold a value.
        File("PointFileTruncated", "p.comp", BytesOf(FirstRows(2)), PointsWithoutEntries(4)),
        // The table report a download writes, named .comp as a point file is.
        File("PointFileIsATableReport", "p.comp", BytesOf(WriteTableReport(RampEntries())),
             PointsWithoutPoints(0, "Point file error! (no points)")),
        File("PointFileWithoutRows", "p.comp", BytesOf(PointHeader("4")),
             PointsWithoutPoints(4, "Point file error! (no points)")),
        File(
            "PointFileNulPadding", "p.comp",
            [&] {
                Bytes padded = points;
                padded.resize(points.size() + 4096, 0);
                return padded;
            }(),
            Points(RampEntries(), 4)),
        Huge("PointFileHuge", "p.comp", points, Refused(TableFile::Points, kTooLarge)),
        File("PointFileNegativeCount", "p.comp", BytesOf(PointHeader("-1")),
             Refused(TableFile::Points, kCountRefused)),
        File("PointFileHugeCount", "p.comp", BytesOf(PointHeader("99999999999")),
             Refused(TableFile::Points, kCountRefused)),
        File("PointFileCountAboveTheTable", "p.comp", BytesOf(PointHeader("1025")),
             Refused(TableFile::Points, kCountRefused)),
        // A value beyond the int32 range is held at its bound: no entry can take that step.
        File("PointFileValueOutOfRange", "p.comp",
             BytesOf(Replaced(kPoints, "1024" + kRowSpaces + ",250",
                              "1024" + kRowSpaces + ",99999999999")),
             Points(Filled(0), 4, {"Fail!"})),
        File("PointFileNotNumbers", "p.comp",
             BytesOf(Replaced(kPoints, "1024" + kRowSpaces + ",250", "1024" + kRowSpaces + ",n/a")),
             // The sample at 1024 um is 0, the next 500.
             Points(Listed({0, 4}, 0), 4)),
        LongFileRow("PointFileVeryLongLine", "p.comp", Split(kPoints, ",Value(um)", 10u << 20, ' '),
                    Points(RampEntries(), 4)),
        LongFileRow("PointFileBlankLines", "p.comp",
                    {PointHeader("1024"), LargestText - 200, '\n', ""},
                    PointsWithoutPoints(1024, "Point file error! (no points)")),
        LongFileRow("PointFileWithoutCommas", "p.comp",
                    {PointHeader("1024"), LargestText - 200, 'x', ""},
                    PointsWithoutPoints(1024, "Point file error! (no points)")),
    };
    AddUnreadableRows(rows, "MemoryFile", "u.mem", Memory(2048), Nothing(TableFile::Memory), true);
    AddUnreadableRows(rows, "ByteList", "u.mtb", byteList, Nothing(TableFile::ByteList), false);
    AddUnreadableRows(rows, "PointFile", "u.comp", points, Nothing(TableFile::Points), false);
    return rows;
}

class HostileTableOpen : public HostileTable<TableResult> {
  protected:
    // The loaded window with every entry at kBefore, loaded through "Comp Open SP", the records
    // of that load cleared, and field 1054 at "100".
    void StartWithTable() {
        StartLoaded();
        dialogs.chooseFile(folder->File("seven.mtb", BytesOf(WriteByteListFile(Filled(kBefore)))));
        press(BtnCompOpenSp);
        ASSERT_EQ(window->Table().entries, Filled(kBefore));
        dialogs = FakeDialogs{};
        main.setText(EditPitch, "100");
    }
};

std::vector<BoxAnswer> Answers(TableFile kind) {
    switch (kind) {
        case TableFile::Memory:
            return {BoxAnswer::Yes};
        case TableFile::ByteList:
            return {BoxAnswer::No, BoxAnswer::Yes};
        case TableFile::Points:
            break;
    }
    return {BoxAnswer::No, BoxAnswer::No};
}

TEST_P(HostileTableOpen, GivesItsResultAndLeavesNothingHalfChanged) {
    const Row& row = GetParam();
    const TableResult& expected = row.result;
    StartWithTable();
    const WorkingTable before = window->Table();
    const std::string path = row.make(*folder);
    const std::vector<BoxAnswer> answers = Answers(expected.kind);
    for (const BoxAnswer answer : answers) dialogs.answer(answer);
    dialogs.chooseFile(path);
    press(BtnOpenTable);

    std::vector<std::string> boxes = boxTexts();
    ASSERT_GE(boxes.size(), answers.size());
    boxes.erase(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(answers.size()));
    EXPECT_EQ(boxes, expected.boxes);
    if (expected.entries) {
        EXPECT_EQ(window->Table().entries, *expected.entries);
        const int count = expected.kind == TableFile::Points ? expected.pointCount : 0;
        EXPECT_EQ(window->Table().points.count, count);
    } else {
        EXPECT_EQ(window->Table(), before);
    }
    EXPECT_EQ(dialogs.opened(),
              expected.viewer ? std::vector<std::string>{path} : std::vector<std::string>{});
    EXPECT_TRUE(written().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, HostileTableOpen, testing::ValuesIn(Rows()), RowName<TableResult>);

}  // namespace
}  // namespace vorn::test
