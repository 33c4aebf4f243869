#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "HostileWindow.h"
#include "app/MainWindowIds.h"
#include "comp/ByteListFile.h"

// OPEN of a configuration file with hostile files, chosen in its open dialog and read through
// QtFiles (the first 1025 bytes): a short file is refused with its box, a file of another unit
// type without a word, an accepted one goes on to the compare window (where the operator stops
// here). Whatever the file, the model and the parameter block stay the unit's and nothing but
// the idle poll goes to the unit.
namespace vorn::test {
namespace {

constexpr int kUnitType = 1;
const std::string kShortFile = "Configuration file error! (1025 bytes)";

struct OpenResult {
    std::vector<std::string> boxes;
    bool compared = false;  // accepted: the compare window opened
};

using Row = HostileRow<OpenResult>;

std::array<std::uint8_t, MemoryImageSize> UnitImage() {
    std::array<std::uint8_t, MemoryImageSize> image{};
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i % 251);
    return image;
}

// A configuration of this unit's type whose block differs from the unit's.
Bytes Configuration(int typeByte = kUnitType) {
    Bytes bytes(ParameterBlockSize);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 13);
    bytes.push_back(static_cast<std::uint8_t>(typeByte));
    return bytes;
}

Row File(const std::string& name, const Bytes& bytes, OpenResult result) {
    return {name, [bytes](HostileFolder& f) { return f.File("c.dat", bytes); }, std::move(result)};
}

const OpenResult kAccepted{{}, true};
const OpenResult kShort{{kShortFile}, false};
// Another unit type: refused without a word.
const OpenResult kSilent{};

std::vector<Row> Rows() {
    Bytes longer = Configuration();
    longer.resize(5000, 0x5A);
    Bytes truncated = Configuration();
    truncated.pop_back();
    Bytes zeroBlock(ParameterBlockSize, 0);
    zeroBlock.push_back(kUnitType);
    const std::string text = WriteByteListFile(TableEntries{});
    std::vector<Row> rows{
        File("Configuration", Configuration(), kAccepted),
        // The first 1025 bytes are the configuration; the rest is not looked at.
        File("Longer", longer, kAccepted),
        {"Huge", [](HostileFolder& f) { return f.Sparse("c.dat", Configuration(), HugeFileSize); },
         kAccepted},
        File("Empty", {}, kShort),
        File("Truncated", truncated, kShort),
        File("OtherUnitType", Configuration(kUnitType + 4), kSilent),
        File("Binary", Binary(1025), kSilent),
        File("NulBytes", Bytes(1025, 0), kSilent),
        File("NulBlockOfThisUnit", zeroBlock, kAccepted),
        File("TextCrLf", BytesOf(text), kSilent),
        File("TextLfOnly", BytesOf(LfOnly(text)), kSilent),
        File("TextUtf16", Utf16(text), kSilent),
        LongFileRow("VeryLongLine", "c.dat", {"", 10u << 20, 'x', ""}, kSilent),
    };
    AddUnreadableRows(rows, "", "u.dat", Configuration(), OpenResult{}, true);
    return rows;
}

class HostileConfigurationOpen : public HostileTable<OpenResult> {};

TEST_P(HostileConfigurationOpen, GivesItsResultAndLeavesTheUnitsConfiguration) {
    const Row& row = GetParam();
    StartLoaded(kUnitType, UnitImage());
    dialogs = FakeDialogs{};
    const ChannelModel before = window->Model();
    dialogs.chooseFile(row.make(*folder));
    press(main_ids::BtnOpen);

    EXPECT_EQ(boxTexts(), row.result.boxes);
    const bool compared =
        std::any_of(windows.modalRuns().begin(), windows.modalRuns().end(),
                    [](const auto& run) { return run.which == WindowTemplate::Compare; });
    EXPECT_EQ(compared, row.result.compared);
    EXPECT_EQ(window->Model(), before);
    EXPECT_FALSE(window->Transfer().busy);
    ticks(0, 2);
    const Bytes sent = written();
    EXPECT_EQ(static_cast<std::size_t>(std::count(sent.begin(), sent.end(), cmd::IdlePoll)),
              sent.size())
        << "something besides the idle poll went to the unit";
}

INSTANTIATE_TEST_SUITE_P(Files, HostileConfigurationOpen, testing::ValuesIn(Rows()),
                         RowName<OpenResult>);

}  // namespace
}  // namespace vorn::test
