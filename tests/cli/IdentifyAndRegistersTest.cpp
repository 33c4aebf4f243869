#include <gtest/gtest.h>

#include "CliHarness.h"
#include "TestFrames.h"

namespace vorn::cli::test {
namespace {

using vorn::test::ReadFrame;
using vorn::test::RegisterValueFrame;
using vorn::test::WriteFrame;

TEST(Identify, TellsTheUnitTypeItsPresentationTheVersionsAndTheSettings) {
    UnitHarness unit(OperationKind::Identify);
    // A resolution unit without tables (type 4).
    unit.Connect((4u << 16) | 3u);
    // The identity carries the unit type above bit 16: (4 << 16) | 3 is 0x40003 and is reported as
    // type 4. Identify needs nothing beyond the connect, so it has ended by here.
    ASSERT_TRUE(unit.Finished());
    const UnitResult& result = unit.Result();
    EXPECT_EQ(result.code, ExitCode::Success);
    EXPECT_EQ(result.text,
              "unit type 4 (resolution, no compensation tables), OS 051124, IP 010923, "
              "interpolation x800, min. edge a. 45ns");
    EXPECT_EQ(result.json.Text(),
              "{\"unitType\":4,\"presentation\":\"resolution\",\"tables\":false,\"os\":\"051124\","
              "\"ip\":\"010923\",\"interpolation\":\"x800\",\"minimumEdge\":\"a. 45ns\"}");
}

TEST(Identify, AnIpVersionTheUnitNeverSentIsUnknown) {
    UnitHarness unit(OperationKind::Identify);
    // A version that never comes must not hold the identify up: it still finishes, with "unknown"
    // in the text and null in the JSON.
    unit.Connect(kIdentity, TestImage(), false);
    ASSERT_TRUE(unit.Finished());
    EXPECT_NE(unit.Result().text.find("IP unknown"), std::string::npos) << unit.Result().text;
    EXPECT_NE(unit.Result().json.Text().find("\"ip\":null"), std::string::npos);
}

// Despite its name this returns a harness that is not connected yet; the test calls Connect
// itself.
UnitHarness ConnectedFor(OperationKind operation, std::uint16_t address, std::uint32_t value = 0) {
    CliOptions options = OptionsFor(operation);
    options.address = address;
    options.value = value;
    return UnitHarness(options);
}

TEST(ReadRegister, SendsTheReadAndTakesOnlyTheAnswerForItsAddress) {
    UnitHarness unit = ConnectedFor(OperationKind::ReadRegister, 0x8044);
    unit.Connect();
    unit.TickUntilIdle();
    EXPECT_EQ(UnitHarness::CommandFrames(unit.TakeWritten()),
              std::vector<Bytes>{ReadFrame(0x8044)});
    unit.Feed(RegisterValueFrame(0x8040, 3));
    unit.Tick();
    EXPECT_FALSE(unit.Finished());
    unit.Feed(RegisterValueFrame(0x8044, 0xFFFFFC18));
    unit.Tick();
    EXPECT_FALSE(unit.Finished()) << "not before the line has stayed quiet behind the value";
    unit.Tick();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Success);
    // Signed decimal, then the 32 bits in hexadecimal, as the raw register tool lists them.
    EXPECT_EQ(unit.Result().text, "0x8044 = -1000 (0xfffffc18)");
    EXPECT_EQ(unit.Result().json.Text(),
              "{\"address\":\"0x8044\",\"value\":-1000,\"hex\":\"0xfffffc18\"}");
}

TEST(ReadRegister, NoAnswerNamesTheRegister) {
    UnitHarness unit = ConnectedFor(OperationKind::ReadRegister, 0x80fc);
    unit.Connect();
    unit.TickUntilIdle();
    // The wait counts from the idle line, so one step of the whole timeout ends it.
    unit.Tick(1000ms);
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::NoAnswer);
    EXPECT_EQ(unit.Result().text, "No answer from the unit to the read of register 0x80fc");
}

TEST(WriteRegister, WritesThenReadsBackAndTakesTheReadsAnswer) {
    UnitHarness unit = ConnectedFor(OperationKind::WriteRegister, 0x8074, 2000);
    unit.Connect();
    unit.Tick();  // the first slice, both frames, goes to the port
    EXPECT_EQ(UnitHarness::CommandFrames(unit.TakeWritten()),
              (std::vector<Bytes>{WriteFrame(0x8074, 2000), ReadFrame(0x8074)}));
    // The write's echo is not the read's answer.
    unit.Feed(RegisterValueFrame(0x8074, 1999));
    unit.Tick();
    unit.Tick();
    EXPECT_FALSE(unit.Finished());
    unit.Feed(RegisterValueFrame(0x8074, 2000));
    unit.Tick();
    unit.Tick();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Success);
    EXPECT_EQ(unit.Result().text, "wrote 0x8074 = 2000 (0x7d0), reads back 0x8074 = 2000 (0x7d0)");
    EXPECT_NE(unit.Result().json.Text().find("\"written\":{\"address\":\"0x8074\",\"value\":2000"),
              std::string::npos)
        << unit.Result().json.Text();
}

}  // namespace
}  // namespace vorn::cli::test
