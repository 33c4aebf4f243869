#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CliHarness.h"
#include "TestFrames.h"
#include "comp/CompTexts.h"
#include "files/ConfigurationTexts.h"
#include "wire/LittleEndian.h"

namespace vorn::cli::test {
namespace {

using vorn::test::BlockWriteFrame;
using vorn::test::ProgressFrame;
using vorn::test::WriteFrame;

constexpr const char* kFile = "unit.dat";

CliOptions WithFile(OperationKind operation, const std::string& file = kFile) {
    CliOptions options = OptionsFor(operation);
    options.file = file;
    return options;
}

// A configuration file for unit type 1: the test image's block with CN3's numerator at 2000.
std::vector<std::uint8_t> ChangedFile() {
    const Image image = TestImage();
    std::vector<std::uint8_t> file(image.begin(), image.begin() + ParameterBlockSize);
    // Offset 0x74 in the block is register 0x8074, which TestImage sets to 1000. The denominator
    // stays 7, so the ratio goes from 1000 / 7 to 2000 / 7.
    le::Write32(std::span(file).subspan(0x74).first<4>(), 2000);
    file.push_back(1);
    return file;
}

TEST(SaveConfig, WritesTheUnitsBlockAndItsUnitTypeAsOneFile) {
    UnitHarness unit(WithFile(OperationKind::SaveConfig, "cfg-{unit}.dat"));
    unit.Connect();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Success) << unit.Result().text;
    const Image image = TestImage();
    // The memory image is cut to the parameter block; what the unit sent beyond it does not go
    // into the file.
    std::vector<std::uint8_t> expected(image.begin(), image.begin() + ParameterBlockSize);
    expected.push_back(1);
    ASSERT_TRUE(unit.files.has("cfg-ttyUSB0.dat"));
    EXPECT_EQ(unit.files.bytes("cfg-ttyUSB0.dat"), expected);
    EXPECT_EQ(unit.Result().text,
              "configuration saved to cfg-ttyUSB0.dat (1025 bytes, unit type 1)");
}

TEST(SaveConfig, AFileThatCannotBeWrittenSaysSo) {
    UnitHarness unit(WithFile(OperationKind::SaveConfig));
    // The save runs inside Connect, so a failure set after it would come too late.
    unit.files.failWrite(kFile);
    unit.Connect();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::NotWritten);
    EXPECT_EQ(unit.Result().text, std::string(config_text::SaveFailed) + "\nCannot write unit.dat");
}

// A file OPEN turns down, and what the refusal says.
struct RefusedFile {
    const char* name;
    std::vector<std::uint8_t> bytes;  // empty: no such file
    const char* says;
};

// Holds no state of its own; it exists so that the test body below runs once for each refused
// file.
class RefusedConfiguration : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedConfiguration, EndsTheUnitAsRefusedWithNothingSent) {
    UnitHarness unit(WithFile(OperationKind::DownloadConfig));
    if (!GetParam().bytes.empty()) unit.files.put(kFile, GetParam().bytes);
    unit.Connect();
    unit.TakeWritten();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Refused);
    EXPECT_NE(unit.Result().text.find(GetParam().says), std::string::npos) << unit.Result().text;
    // One more tick gives the ended session a chance to send, so that the empty output means
    // something.
    unit.Tick();
    EXPECT_TRUE(unit.TakeWritten().empty());
}

// Changes just the last byte, so the file keeps its right length and is refused for its unit type
// alone.
std::vector<std::uint8_t> OfType(std::uint8_t type) {
    std::vector<std::uint8_t> file = ChangedFile();
    file.back() = type;
    return file;
}

// Short has 1024 bytes, one less than the 1025 needed. OtherUnitType carries 5 where the connected
// unit reports 1. The names become part of the test names, for which GoogleTest accepts no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedConfiguration,
    ::testing::Values(RefusedFile{"Missing", {}, "Cannot read unit.dat"},
                      RefusedFile{"Short", std::vector<std::uint8_t>(1024, 0),
                                  "Configuration file error! (1025 bytes) unit.dat"},
                      RefusedFile{"OtherUnitType", OfType(5),
                                  "(another unit type) unit.dat: unit type 5, the unit's 1"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CompareConfig, ListsWhatTheFileChangesAndSendsNothing) {
    UnitHarness unit(WithFile(OperationKind::CompareConfig));
    unit.files.put(kFile, ChangedFile());
    unit.Connect();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Differs);
    EXPECT_EQ(unit.Result().text, "1 setting differs");
    const std::vector<UnitEvent> events = unit.Session().TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "compare");
    EXPECT_EQ(events[0].text, std::string(config_text::FileDiffers) +
                                  "\n  Connector  Setting      Current value  In the file"
                                  "\n  CN3        Num. / Den.  1000 / 7       2000 / 7");
    EXPECT_EQ(events[0].json.Text(),
              "{\"changes\":[{\"connector\":\"CN3\",\"setting\":\"Num. / Den.\","
              "\"current\":\"1000 / 7\",\"new\":\"2000 / 7\"}]}");
    // Nothing after the connect's own frames.
    unit.Tick();
    EXPECT_TRUE(unit.TakeWritten().empty());
}

TEST(CompareConfig, AFileThatHoldsTheUnitsConfigurationIsASuccess) {
    UnitHarness unit(WithFile(OperationKind::CompareConfig));
    const Image image = TestImage();
    std::vector<std::uint8_t> file(image.begin(), image.begin() + ParameterBlockSize);
    file.push_back(1);
    unit.files.put(kFile, file);
    unit.Connect();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Success);
    EXPECT_EQ(unit.Result().text, "the file holds the unit's configuration");
    EXPECT_EQ(unit.Result().json.Text(), "{\"file\":\"unit.dat\",\"changes\":0}");
}

TEST(DownloadConfig, ComparesAsksAndOnNoSendsNothing) {
    UnitHarness unit(WithFile(OperationKind::DownloadConfig));
    unit.files.put(kFile, ChangedFile());
    unit.Connect();
    unit.TakeWritten();
    EXPECT_EQ(unit.Session().TakeEvents().size(), 1u);
    ASSERT_EQ(unit.Session().PendingQuestion(), std::string(config_text::ApplyQuestion));
    // A stray final report before the answer belongs to nothing.
    unit.Feed(ProgressFrame(rsp::ProgressFinished));
    // Five times the 1 s timeout passes while the question is open, and the unit does not fail:
    // time spent waiting for the user is not counted as the unit's silence.
    unit.Tick(5000ms);
    EXPECT_FALSE(unit.Finished());
    unit.Session().Answer(false);
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Declined);
    unit.Tick();
    EXPECT_TRUE(unit.TakeWritten().empty());
}

TEST(DownloadConfig, OnYesWritesTheFlagsRegisterThenTheBlockAndEndsWithTheFinalReport) {
    UnitHarness unit(WithFile(OperationKind::DownloadConfig));
    const std::vector<std::uint8_t> file = ChangedFile();
    unit.files.put(kFile, file);
    unit.Connect();
    unit.TakeWritten();
    unit.Session().Answer(true);
    unit.TickUntilIdle();
    // The fixed-size span must be given exactly ParameterBlockSize bytes; this leaves out the unit
    // type at the end of the file, which is not sent.
    const std::span<const std::uint8_t, ParameterBlockSize> block(file.data(), ParameterBlockSize);
    // The flags register gets the first four bytes of the file's block, ahead of the block that
    // contains them again. The order is part of what is checked.
    EXPECT_EQ(UnitHarness::CommandFrames(unit.TakeWritten()),
              (std::vector<Bytes>{WriteFrame(addr::ConnectorFlags, le::Read32(block.first<4>())),
                                  BlockWriteFrame(addr::ParameterBase, block)}));
    // Reports keep the wait alive beyond the timeout.
    for (const std::uint16_t count : {256, 512, 1024}) {
        unit.Tick(900ms);
        unit.Feed(ProgressFrame(count));
    }
    unit.Tick(900ms);
    // Four steps of 900 ms make 3.6 s in all, well over the timeout. The last count, 1024, equals
    // the block's size and still does not end the transfer; the final report does.
    EXPECT_FALSE(unit.Finished());
    unit.Feed(ProgressFrame(rsp::ProgressFinished));
    unit.Tick();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Success);
    EXPECT_EQ(unit.Result().text, std::string(comp_text::DownloadComplete) + " unit.dat");
}

TEST(DownloadConfig, WithYesTheQuestionIsNotAskedAndAUnitThatStopsAnsweringFailsTheTransfer) {
    CliOptions options = WithFile(OperationKind::DownloadConfig);
    // Has to be set before the harness is built, since the session is created from these options.
    options.yes = true;
    UnitHarness unit(options);
    unit.files.put(kFile, ChangedFile());
    unit.Connect();
    EXPECT_FALSE(unit.Session().PendingQuestion().has_value());
    unit.TakeWritten();
    unit.TickUntilIdle();
    EXPECT_EQ(UnitHarness::CommandFrames(unit.TakeWritten()).size(), 2u);
    unit.Feed(ProgressFrame(64));
    unit.Tick();  // the report: the wait starts again from here
    // 990 ms after the report the wait still holds, and the 10 ms that follow bring it to exactly
    // 1000 ms, where it fails. The limit itself already counts as timed out.
    unit.Tick(990ms);
    EXPECT_FALSE(unit.Finished());
    unit.Tick(10ms);
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::TransferFailed);
    EXPECT_EQ(unit.Result().text, comp_text::TransferTimedOut);
}

}  // namespace
}  // namespace vorn::cli::test
