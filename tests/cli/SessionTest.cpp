#include <gtest/gtest.h>

#include "CliHarness.h"
#include "TestFrames.h"

namespace vorn::cli::test {
namespace {

using vorn::test::Frame;
using vorn::test::MemoryBlockFrame;
using vorn::test::ReadFrame;
using vorn::test::RegisterValueFrame;

TEST(Session, APortThatCannotBeOpenedEndsTheUnitWithTheReasonAndSendsNothing) {
    UnitHarness unit(OperationKind::Identify);
    // The failure has to be set before Start, which opens the port and so ends the unit without a
    // single tick.
    unit.port.failEveryOpen(OpenFailure::PermissionDenied);
    unit.Start();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::NoDevice);
    EXPECT_NE(unit.Result().text.find("dialout"), std::string::npos) << unit.Result().text;
    EXPECT_TRUE(unit.port.written().empty());
}

TEST(Session, ConnectsWithTheWindowsLineSettingsAndClosesThePortAtTheEnd) {
    UnitHarness unit(OperationKind::Identify);
    unit.Connect();
    EXPECT_EQ(unit.port.openedDevices(), std::vector<std::string>{kDevice});
    // One call with 19200 baud, 8 data bits, no parity and 1 stop bit; a second call or another
    // value fails the comparison.
    EXPECT_EQ(unit.port.lineCalls(), (std::vector<FakePort::LineCall>{{19200, 8, 'N', 1}}));
    EXPECT_EQ(unit.port.handshakingOffCalls(), 1);
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Success) << unit.Result().text;
    EXPECT_FALSE(unit.port.isOpen());
}

TEST(Session, TheOperationBeginsOnlyOnceTheIdentityAndTheImageHaveBothCome) {
    // In either order: the unit's answers are not relied on to come as asked.
    for (const bool imageFirst : {false, true}) {
        UnitHarness unit(OperationKind::Identify);
        unit.Start();
        unit.TickUntilIdle();
        const Bytes identity = RegisterValueFrame(addr::UnitIdentity, kIdentity);
        const Bytes image = MemoryBlockFrame(TestImage());
        unit.Feed(imageFirst ? image : identity);
        unit.Tick();
        EXPECT_FALSE(unit.Finished()) << "image first: " << imageFirst;
        unit.Feed(imageFirst ? identity : image);
        unit.Tick();
        unit.Tick();  // a value counts as whole once the line has stayed quiet behind it
        ASSERT_TRUE(unit.Finished()) << "image first: " << imageFirst;
        EXPECT_EQ(unit.Result().code, ExitCode::Success);
    }
}

TEST(Session, ASilentUnitEndsAsNoAnswerATimeoutAfterTheLineFellIdle) {
    UnitHarness unit(OperationKind::ReadRegister);
    unit.Start();
    // While the frames are still going out the wait does not run, however long they take.
    unit.port.holdPacer(true);
    // If the wait ran while frames were going out, a long transfer could time out before the unit
    // had been asked in full.
    for (int i = 0; i < 500; ++i) unit.Tick();
    EXPECT_FALSE(unit.Finished());
    unit.port.holdPacer(false);
    unit.Tick();  // the line is idle from here
    // 990 ms is still inside the wait and the next 10 ms complete the 1000 ms, which pins the
    // limit from both sides.
    unit.Tick(990ms);
    EXPECT_FALSE(unit.Finished());
    unit.Tick(10ms);
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::NoAnswer);
    EXPECT_EQ(unit.Result().text, "No answer from the unit (its unit identity)");
    EXPECT_FALSE(unit.port.isOpen());
}

TEST(Session, EveryByteFromTheUnitKeepsTheWaitAliveSoASlowImageIsNotCutShort) {
    UnitHarness unit(OperationKind::Identify);
    unit.Start();
    unit.TickUntilIdle();
    unit.Feed(RegisterValueFrame(addr::UnitIdentity, kIdentity));
    const Bytes image = MemoryBlockFrame(TestImage());
    // The image comes in pieces 800 ms apart, longer in all than the 1 s timeout.
    for (std::size_t at = 0; at < image.size(); at += 512) {
        unit.Tick(800ms);
        // Had the wait not restarted with each piece, the second round would find 1600 ms gone and
        // end the unit.
        ASSERT_FALSE(unit.Finished()) << "at byte " << at;
        const auto end = std::min(image.size(), at + 512);
        unit.Feed(Bytes(image.begin() + static_cast<std::ptrdiff_t>(at),
                        image.begin() + static_cast<std::ptrdiff_t>(end)));
    }
    unit.Tick();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Success) << unit.Result().text;
}

TEST(Session, AWaitThatRunsOutAfterALineErrorSaysSo) {
    UnitHarness unit(OperationKind::ClearCounts);
    unit.Connect();
    unit.TickUntilIdle();
    // A line error does not end the unit by itself or get an exit code of its own: the outcome
    // stays NoAnswer and the text adds the cause.
    unit.port.raise(IPort::LineError);
    unit.Tick(1000ms);
    unit.Tick(1000ms);
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::NoAnswer);
    EXPECT_NE(unit.Result().text.find("line error"), std::string::npos) << unit.Result().text;
}

// A pulled cable ends the unit on the next tick, in the middle of a download too, with the
// code of what it was waiting for; not once the timeout has run out.
TEST(Session, APulledCableEndsTheUnitAtOnceWithWhatItWaitedFor) {
    UnitHarness idle(OperationKind::ClearCounts);
    idle.Connect();
    idle.TickUntilIdle();
    idle.port.raise(IPort::DeviceGone);
    idle.Tick();
    ASSERT_TRUE(idle.Finished());
    EXPECT_NE(idle.Result().text.find("pulled cable"), std::string::npos) << idle.Result().text;

    CliOptions options = OptionsFor(OperationKind::StoreConfig);
    options.yes = true;
    UnitHarness storing(options);
    storing.Connect();
    storing.TickUntilIdle();
    ASSERT_FALSE(storing.Finished());
    storing.port.raise(IPort::DeviceGone);
    storing.Tick();
    ASSERT_TRUE(storing.Finished());
    EXPECT_EQ(storing.Result().code, ExitCode::TransferFailed) << storing.Result().text;
}

// The write's echo lost its last byte and the read-back's code completed it: the byte that
// follows is no code, so that value is not reported; the register is read again and the unit's
// own answer is.
TEST(Session, AValueCutShortIsNotReportedButReadAgain) {
    CliOptions options = OptionsFor(OperationKind::WriteRegister);
    options.address = 0x8200;
    options.value = 0x9E3779B9;
    UnitHarness unit(options);
    unit.Connect();
    unit.TickUntilIdle();
    unit.TakeWritten();
    const Bytes echo = RegisterValueFrame(0x8200, 0x9E3779B9);
    const Bytes readBack = RegisterValueFrame(0x8200, 0x9E3779B9);
    unit.Feed(vorn::test::Concat({Bytes(echo.begin(), echo.end() - 1), readBack}));
    unit.Tick();
    unit.Tick();
    EXPECT_FALSE(unit.Finished()) << unit.Result().text;
    EXPECT_EQ(UnitHarness::CommandFrames(unit.TakeWritten()),
              std::vector<Bytes>{ReadFrame(0x8200)});
    unit.Feed(RegisterValueFrame(0x8200, 0x9E3779B9));
    unit.Tick();
    unit.Tick();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Success);
    EXPECT_NE(unit.Result().text.find("reads back 0x8200 = -1640531527"), std::string::npos)
        << unit.Result().text;
}

// Interrupted in the middle of a block write: the block goes out whole before the port closes,
// nothing queued behind it does, and the result waits for it.
TEST(Session, AFrameUnderWayAtTheEndGoesOutWhole) {
    CliOptions options = OptionsFor(OperationKind::ClearTable);
    options.connector = 1;
    options.yes = true;
    UnitHarness unit(options);
    unit.Connect();
    unit.TakeWritten();
    unit.Tick();
    unit.Tick();
    const Bytes begun = unit.TakeWritten();
    ASSERT_FALSE(begun.empty());
    ASSERT_EQ(begun.front(), cmd::BlockWrite);
    unit.Session().Interrupt();
    EXPECT_FALSE(unit.Finished()) << "the block's tail is still to go";
    for (int i = 0; i < 40 && !unit.Finished(); ++i) unit.Tick();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().code, ExitCode::Interrupted);
    EXPECT_EQ(begun.size() + unit.TakeWritten().size(),
              static_cast<std::size_t>(1 + 2 + BlockWriteDataSize));
    EXPECT_FALSE(unit.port.isOpen());
}

TEST(Session, AnInterruptEndsAUnitAsInterruptedWhereverItIs) {
    UnitHarness connecting(OperationKind::Identify);
    connecting.Start();
    // Interrupt takes effect at once, with no tick between it and the finished result, here while
    // the connect is still waiting.
    connecting.Session().Interrupt();
    ASSERT_TRUE(connecting.Finished());
    EXPECT_EQ(connecting.Result().code, ExitCode::Interrupted);

    UnitHarness reading(OperationKind::ReadRegister);
    reading.Connect();
    reading.Session().Interrupt();
    ASSERT_TRUE(reading.Finished());
    EXPECT_EQ(reading.Result().code, ExitCode::Interrupted);
    // 130 is the shell's convention for a process ended by SIGINT: 128 plus signal number 2.
    EXPECT_EQ(Status(reading.Result().code), 130);
    EXPECT_FALSE(reading.port.isOpen());
}

TEST(Session, GarbageBeforeAnAnswerIsDroppedAByteAtATime) {
    CliOptions options = OptionsFor(OperationKind::ReadRegister);
    options.address = 0x8044;
    UnitHarness unit(options);
    unit.Connect();
    unit.TickUntilIdle();
    EXPECT_EQ(UnitHarness::CommandFrames(unit.TakeWritten()),
              std::vector<Bytes>{ReadFrame(0x8044)});
    unit.Feed(vorn::test::Concat({Bytes{0x00, 0x13}, RegisterValueFrame(0x8044, 5)}));
    unit.Tick();
    unit.Tick();
    ASSERT_TRUE(unit.Finished());
    EXPECT_EQ(unit.Result().text, "0x8044 = 5 (0x5)");
}

}  // namespace
}  // namespace vorn::cli::test
