#include <string>
#include <vector>

#include "CompFixtures.h"
#include "FileSizeLimit.h"
#include "HostileWindow.h"
#include "app/ConversionIds.h"
#include "app/MainWindowIds.h"

// Every file the tool writes, through its real write path (QtFiles, and the remembered port's
// own), made to fail half-way: a child process writes under a file size limit below the file's
// size, as on a full disk. The file that was there before is still there as it was, no temporary
// file is left beside it, and the operator was told, except for init.cfg, whose failed write is
// ignored. The same save without the limit then writes the new file whole.
namespace vorn::test {
namespace {

using namespace main_ids;

enum class Save { Configuration, PointFile, TableReport, TableMemory, RememberedPort };

struct SaveCase {
    const char* name;
    Save save;
    std::string file;                    // in the folder, as the save dialog names it
    std::uintmax_t limit;                // below the new file's size
    std::vector<std::string> questions;  // the boxes before the save
    std::string failure;                 // the box that says so; empty: none
    std::uintmax_t newSize;              // of the file written without the limit
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kOld = "the file that was there before\r\n";

const SaveCase kCases[] = {
    {"Configuration", Save::Configuration, "unit.dat", 512, {}, "Configuration save Fail!!", 1025},
    {"PointFile",
     Save::PointFile,
     "points.comp",
     100,
     {"측정 방향과 VORN의 신호 방향이 일치 합니까?"},
     "Point file save Fail!!",
     0},
    {"TableReport",
     Save::TableReport,
     "report.comp",
     4096,
     {"진행하시겠습니까?"},
     "Table report save Fail!!",
     0},
    {"TableMemory", Save::TableMemory, "dump.mem", 1024, {}, "Compensation Mem. Save Fail!!", 2048},
    {"RememberedPort", Save::RememberedPort, "init.cfg", 4, {}, "", 12},
};

class SavesSurvive : public HostileWindow, public testing::WithParamInterface<SaveCase> {
  protected:
    void convPress(int id) { windows.modeless(WindowTemplate::Conversion)->logic->OnCommand(id); }

    // Up to the save: the unit loaded and what the save needs.
    void Prepare(const SaveCase& c) {
        if (c.save == Save::RememberedPort) {
            folder->File("init.cfg", BytesOf("COMPORT=  12" + kOld));
            return;
        }
        StartLoaded();
        folder->File(c.file, BytesOf(kOld));
        if (c.save == Save::PointFile) {
            press(BtnConvertRtl);
            const fixture::Rtl rtl{fixture::Targets(4, 5.0), {"1", "2", "3", "4"}, {}, {}, true};
            dialogs.chooseFile(folder->File("c.rtl", BytesOf(rtl.Text())));
            convPress(conversion_ids::BtnOpenRtl);
        }
        if (c.save == Save::TableMemory) {
            press(BtnSaveTableMem);
            tick(500);
        }
        dialogs = FakeDialogs{};
    }

    // The save itself; what the boxes said, one to a line.
    std::string SaveNow(const SaveCase& c) {
        switch (c.save) {
            case Save::Configuration:
                dialogs.chooseFile(folder->Path(c.file));
                press(BtnSave);
                break;
            case Save::PointFile:
                dialogs.chooseFile(folder->Path(c.file));
                convPress(conversion_ids::BtnMakeFile);
                break;
            case Save::TableReport:
                dialogs.chooseFile(folder->Path(c.file));
                press(BtnDownloadTable);
                break;
            case Save::TableMemory: {
                dialogs.chooseFile(folder->Path(c.file));
                std::array<std::uint8_t, MemoryImageSize> memory{};
                memory.fill(0x5A);
                feed(MemoryBlockFrame(memory));
                tick(500);
                break;
            }
            case Save::RememberedPort:
                Start();
                break;
        }
        std::string seen;
        for (const std::string& text : boxTexts()) seen += text + "\n";
        return seen;
    }
};

TEST_P(SavesSurvive, AWriteThatFailsHalfWayLeavesTheOldFileAndSaysSo) {
    const SaveCase& c = GetParam();
    Prepare(c);
    const std::vector<std::string> entries = folder->Entries();
    const Bytes old = *folder->Content(c.file);

    const ChildRun run = RunWithFileSizeLimit(c.limit, [&] { return SaveNow(c); });
    ASSERT_TRUE(run.finished) << run.seen;
    std::string expected;
    for (const std::string& question : c.questions) expected += question + "\n";
    if (!c.failure.empty()) expected += c.failure + "\nCannot write " + folder->Path(c.file);
    EXPECT_EQ(run.seen.substr(0, expected.size()), expected);
    // The reason follows, and nothing after it.
    if (!c.failure.empty()) {
        EXPECT_GT(run.seen.size(), expected.size() + 4) << run.seen;
        EXPECT_EQ(run.seen.find('\n', expected.size()), run.seen.size() - 1) << run.seen;
    } else {
        EXPECT_EQ(run.seen, expected);
    }
    EXPECT_EQ(folder->Content(c.file), old);
    EXPECT_EQ(folder->Entries(), entries) << "a temporary file was left";

    // Without the limit the same save replaces the file whole.
    const std::string seen = SaveNow(c);
    EXPECT_EQ(seen.find("Fail!!"), std::string::npos) << seen;
    const std::optional<Bytes> written = folder->Content(c.file);
    ASSERT_TRUE(written);
    EXPECT_NE(*written, old);
    if (c.newSize != 0) {
        EXPECT_EQ(written->size(), c.newSize);
    }
    EXPECT_GT(written->size(), c.limit);
    EXPECT_EQ(folder->Entries(), entries);
}

INSTANTIATE_TEST_SUITE_P(Files, SavesSurvive, testing::ValuesIn(kCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace vorn::test
