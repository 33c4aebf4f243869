#include <algorithm>
#include <string>
#include <vector>

#include "HostileWindow.h"
#include "app/MainWindowIds.h"

// "init.cfg" at start-up with hostile contents, read by the window's start-up as it reads the
// remembered port: the port it then opens and the list item it selects, no box whatever the file,
// and after the open the file rewritten whole, or left as it was where it cannot be replaced (a
// folder, a path through a file), with no temporary file left beside it.
namespace vorn::test {
namespace {

struct PortResult {
    int port = 5;
    bool rewritten = true;  // "init.cfg" holds the remembered text afterwards
};

using Row = HostileRow<PortResult>;

Row File(const std::string& name, const Bytes& bytes, PortResult result) {
    return {name, [bytes](HostileFolder& f) { return f.File("init.cfg", bytes); }, result};
}

Row Text(const std::string& name, const std::string& text, int port) {
    return File(name, BytesOf(text), {port});
}

std::vector<Row> Rows() {
    std::vector<Row> rows{
        Text("WrittenForm", "COMPORT=  7", 7),
        Text("CrLf", "COMPORT=  7\r\n", 7),
        Text("LfOnly", "COMPORT=  7\n", 7),
        Text("Empty", "", 5),
        Text("Truncated", "COMPO", 5),
        Text("WordOnly", "COMPORT=", 5),
        {"Huge",
         [](HostileFolder& f) {
             return f.Sparse("init.cfg", BytesOf("COMPORT=  9"), HugeFileSize);
         },
         {9}},
        File("Binary", Binary(128), {5}),
        File("NulBytes", Bytes(128, 0), {5}),
        // A text read ends at its first zero byte.
        File("NulInsideTheNumber", Bytes{'C', 'O', 'M', ' ', '1', 0, '2'}, {1}),
        File("Utf16", Utf16("COMPORT=  7"), {5}),
        Text("NegativeNumber", "COMPORT=  -3", -3),
        Text("HugeNumber", "COMPORT=  99999999999", 5),
        Text("OutOfTheList", "COMPORT=  300", 300),
        Text("NotANumber", "COMPORT=  seven", 5),
        LongFileRow("VeryLongLine", "init.cfg", {"", 10u << 20, 'x', ""}, PortResult{5}),
        Text("NumberBeyondTheRead", "COMPORT=" + std::string(200, ' ') + "7", 5),
    };
    // Read as a file, the pipe would give port 9.
    AddUnreadableRows(rows, "", "init.cfg", BytesOf("COMPORT=  9\n"), PortResult{}, true);
    // A folder is not replaced, and no file can be made below a file.
    for (Row& row : rows) {
        const std::string kind = row.unreadable ? row.unreadable->name : "";
        if (kind == "Folder" || kind == "PathThroughAFile") row.result.rewritten = false;
    }
    return rows;
}

class HostileRememberedPort : public HostileTable<PortResult> {};

TEST_P(HostileRememberedPort, GivesItsPortAndIsRewrittenWholeOrLeft) {
    const Row& row = GetParam();
    const PortResult& expected = row.result;
    options.rememberedPortFile = row.make(*folder);
    Start();

    ASSERT_FALSE(port.openedDevices().empty());
    EXPECT_EQ(port.openedDevices().back(),
              (dir / ("COM" + std::to_string(expected.port))).string());
    const bool listed = expected.port >= 2 && expected.port <= 255;
    // The remembered port heads the list, selected.
    EXPECT_EQ(main.selected(main_ids::ComboPort), listed ? 0 : -1);
    EXPECT_TRUE(window->Connected());
    EXPECT_TRUE(boxTexts().empty());
    if (expected.rewritten) {
        EXPECT_EQ(folder->Content("init.cfg"),
                  BytesOf("COMPORT=  " + std::to_string(expected.port)));
    } else {
        EXPECT_EQ(folder->Content("init.cfg"), std::nullopt);
    }
    const std::vector<std::string> entries = folder->Entries();
    EXPECT_TRUE(std::none_of(entries.begin(), entries.end(), [](const std::string& name) {
        return name.find(".tmp") != name.npos;
    })) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(Files, HostileRememberedPort, testing::ValuesIn(Rows()),
                         RowName<PortResult>);

}  // namespace
}  // namespace vorn::test
