/*
 * Feeds bytes to a simulated unit and checks its answers, its memory and the events it reports. No
 * clock is involved: every time is a number of microseconds that a test hands to Receive, Advance
 * or Counts, so gaps and delays are exact. The common path is SendPaced, which sends a frame byte
 * by byte at a permitted pace and returns the joined answers, while RecordingEvents keeps what the
 * unit reports on the side. Tests of pacing and of faults call the unit directly, because they
 * need their own times or settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FactoryConfiguration.h"
#include "SimUnit.h"
#include "TestFrames.h"
#include "wire/Codes.h"
#include "wire/LittleEndian.h"

namespace vorn::sim {
namespace {

using test::BlockWriteFrame;
using test::Bytes;
using test::Concat;
using test::Frame;
using test::IdentificationFrame;
using test::ProgressFrame;
using test::ReadFrame;
using test::RegisterValueFrame;
using test::WriteFrame;

// A table half or a parameter block, as a block write carries it.
using Block = std::array<std::uint8_t, BlockWriteDataSize>;

Block Filled(std::uint8_t value) {
    Block block{};
    block.fill(value);
    return block;
}

// A received frame with its own copy of the bytes, so a test can look at it after the callback has
// returned. The gap is empty when none was measured, as for a frame made of the first byte ever.
struct RecordedFrame {
    Bytes bytes;
    std::optional<std::int64_t> minGapUs;
    std::int64_t firstUs = 0;
    std::int64_t lastUs = 0;
};

// Keeps each kind of event in a list of its own, in the order of arrival. Sent frames and cable
// changes are not kept, as the tests look at the output itself.
class RecordingEvents : public ISimEvents {
  public:
    void FrameReceived(const ReceivedFrame& frame) override {
        frames.push_back({Bytes(frame.bytes.begin(), frame.bytes.end()), frame.minGapUs,
                          frame.firstUs, frame.lastUs});
    }
    void PacingViolation(std::int64_t gapUs, std::uint8_t byte) override {
        violations.emplace_back(gapUs, byte);
    }
    void LateRead(std::int64_t gapUs, std::int64_t previousGapUs, std::uint8_t byte) override {
        lateReads.push_back({gapUs, previousGapUs, byte});
    }
    void UnknownByte(std::uint8_t byte) override { unknown.push_back(byte); }
    void FrameSent(std::uint8_t, int) override {}
    void Cable(bool) override {}
    // Kind and text are joined with a space, so a note is compared as one string, such as "FAULT
    // silent: no more answers".
    void Note(std::string_view kind, std::string_view text) override {
        notes.push_back(std::string(kind) + " " + std::string(text));
    }

    std::vector<RecordedFrame> frames;
    std::vector<std::pair<std::int64_t, std::uint8_t>> violations;
    struct Late {
        std::int64_t gapUs;
        std::int64_t previousGapUs;
        std::uint8_t byte;
        // Lets whole lists of late reads be compared in one expectation.
        bool operator==(const Late&) const = default;
    };
    std::vector<Late> lateReads;
    Bytes unknown;
    std::vector<std::string> notes;
};

constexpr std::int64_t kPacedUs = 12'000;  // the tool's pacing with some margin

class SimUnitTest : public ::testing::Test {
  protected:
    explicit SimUnitTest(UnitSettings settings = {}) : m_unit(settings, m_events) {}

    // Each byte in a read of its own, paced as the tool sends; returns what the unit answered.
    Bytes SendPaced(const Bytes& bytes) {
        // Time moves before each byte, so the first one keeps its distance from whatever was sent
        // before. Afterwards m_nowUs is the time of the last byte, which the tests use as the
        // moment a command took effect.
        for (const std::uint8_t byte : bytes) {
            m_nowUs += kPacedUs;
            m_unit.Receive(std::span(&byte, 1), m_nowUs);
        }
        return Output();
    }

    Bytes Output() {
        // The frames are joined into one run of bytes, so a test compares what is on the line.
        // Taking the output also empties it: a second call gives only what came since.
        Bytes wire;
        for (const auto& frame : m_unit.TakeOutput())
            wire.insert(wire.end(), frame.bytes.begin(), frame.bytes.end());
        return wire;
    }

    // Declared before the unit, which is built with it: members are built in this order and
    // destroyed in the reverse one.
    RecordingEvents m_events;
    SimUnit m_unit;
    std::int64_t m_nowUs = 0;
};

// The count of a connector in a position report as it came off the line.
std::int32_t CountAt(const Bytes& report, int connector) {
    // Connectors count from 1 and the response code takes byte 0. CN1 is at bytes 1 to 4 and CN3
    // at 9 to 12; the four counts end at byte 16.
    const auto at = static_cast<std::size_t>(1 + 4 * (connector - 1));
    return static_cast<std::int32_t>(le::Read32(std::span(report).subspan(at).first<4>()));
}

TEST_F(SimUnitTest, StartRequestAnswersIdentificationWithBothVersions) {
    EXPECT_EQ(SendPaced(Frame(cmd::StartRequest)), IdentificationFrame(0x241105, 0x230901));
}

struct RegisterReadCase {
    std::uint16_t address;
    std::uint32_t value;
};

// Test names may hold only letters, digits and underscores, and must differ within the suite.
// "Register8804" needs 13 characters with its end, which fits into the 16.
std::string RegisterName(const ::testing::TestParamInfo<RegisterReadCase>& test) {
    char name[16];
    std::snprintf(name, sizeof name, "Register%04X", static_cast<unsigned>(test.param.address));
    return name;
}

class SimRegisterRead : public SimUnitTest,
                        public ::testing::WithParamInterface<RegisterReadCase> {};

TEST_P(SimRegisterRead, AnswersTheRegisterValueForThatAddress) {
    const auto& c = GetParam();
    // The answer repeats the address asked for, even where there is no register and the value is
    // 0.
    EXPECT_EQ(SendPaced(ReadFrame(c.address)), RegisterValueFrame(c.address, c.value));
}

// The signed value -5000 travels as its two's complement, 0xFFFFEC78. 0x83FE is not a multiple of
// four, so no register starts there, and the answer is 0 instead of bytes from two places.
INSTANTIATE_TEST_SUITE_P(
    Addresses, SimRegisterRead,
    ::testing::Values(
        // The identity: the codes of 0x8004 (x800, c. 181ns) and unit type 1.
        RegisterReadCase{0x8804, 0x00010013}, RegisterReadCase{0x8000, 0x120D1523},
        RegisterReadCase{0x8008, 0x241105},
        RegisterReadCase{0x8048, static_cast<std::uint32_t>(-5000)},
        RegisterReadCase{0x80B4, 0x0A000032},
        RegisterReadCase{0x80FC, 0},  // a command register holds nothing
        RegisterReadCase{0x83FE, 0},  // no register, and no read past the memory
        RegisterReadCase{0x8800, 0}, RegisterReadCase{0x9000, 0}),
    RegisterName);

TEST_F(SimUnitTest, RegisterWriteStoresAndEchoesTheStoredValue) {
    EXPECT_EQ(SendPaced(WriteFrame(0x8074, 2)), RegisterValueFrame(0x8074, 2));
    // A register lies at its address less 0x8000, lowest byte first, so the 2 written to 0x8074
    // shows at offset 0x74.
    EXPECT_EQ(m_unit.ParameterMemory()[0x74], 0x02);
    EXPECT_EQ(m_unit.RegisterValue(0x8074), 2u);
}

TEST_F(SimUnitTest, ReadOnlyAndForeignAddressesKeepTheirValue) {
    // The firmware version and the identity are the unit's own.
    EXPECT_EQ(SendPaced(WriteFrame(0x8008, 0x999999)), RegisterValueFrame(0x8008, 0x241105));
    // The echo carries the value the unit holds, not the one sent. That is how the sender can tell
    // that a write was not taken.
    EXPECT_EQ(SendPaced(WriteFrame(0x8804, 0xFFFFFFFF)), RegisterValueFrame(0x8804, 0x00010013));
    // An address inside a register is not one: nothing is stored across the memory's end.
    const auto before =
        std::vector(m_unit.ParameterMemory().begin(), m_unit.ParameterMemory().end());
    EXPECT_EQ(SendPaced(WriteFrame(0x83FE, 0x44332211)), RegisterValueFrame(0x83FE, 0));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), m_unit.ParameterMemory().begin()));
    // One note for each of the three writes that stored nothing.
    EXPECT_EQ(m_events.notes.size(), 3u);
}

TEST_F(SimUnitTest, IdentityFollowsTheUnitConfigurationRegister) {
    // "Set Config." with x100 (code 0) and h. 5.8us (56) for unit type 1.
    SendPaced(WriteFrame(0x8004, 0x8378));
    // The value written holds the unit type from bit 15 up, here 1, and 0x38 in its low six bits.
    // The identity shows the type in its upper half and the code in its lower half.
    EXPECT_EQ(m_unit.RegisterValue(0x8804), 0x00010038u);
}

TEST_F(SimUnitTest, CountClearZeroesTheCountsAndHoldsNothing) {
    m_nowUs = 2'000'000;  // the axis has moved away from its start
    const Bytes before = SendPaced(Frame(cmd::IdlePoll));
    ASSERT_EQ(before.size(), 21u);
    // Without counts other than zero here, the zeroes after the clear would prove nothing.
    ASSERT_NE(CountAt(before, 1), 0);
    ASSERT_NE(CountAt(before, 3), 0);

    // A count clear with a value it does not look at.
    EXPECT_EQ(SendPaced(WriteFrame(0x80FC, 0x12345678)), RegisterValueFrame(0x80FC, 0));
    // Asked for at the very time of the last byte written; any later and the axis would have moved
    // on.
    EXPECT_EQ(m_unit.Counts(m_nowUs), (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(m_unit.ParameterMemory()[0xFC], 0x00);
    // The counts move on from zero, the outputs through their ratios.
    const auto later = m_unit.Counts(m_nowUs + 500'000);
    EXPECT_NE(later[0], 0);
    // Multiplied before it is divided, with the remainder cut off. For a CN1 count of 100 the
    // outputs are 14285, 25 and 166.
    EXPECT_EQ(later[1], later[0] * 1000 / 7);
    EXPECT_EQ(later[2], later[0] / 4);
    EXPECT_EQ(later[3], later[0] * 5 / 3);
}

TEST_F(SimUnitTest, PositionReportCarriesTheOnFlagsOfRegister8000) {
    const Bytes report = SendPaced(Frame(cmd::IdlePoll));
    ASSERT_EQ(report.size(), 21u);
    EXPECT_EQ(report[0], rsp::PositionReport);
    // The flags follow the code byte and four counts of four bytes, so they start at 1 + 16 = 17,
    // one byte for each connector from CN1 on.
    EXPECT_EQ(Bytes(report.begin() + 17, report.end()), (Bytes{0x01, 0x01, 0x01, 0x00}));

    SendPaced(WriteFrame(0x8000, 0x1FE));  // only CN2's on flag
    const Bytes after = SendPaced(Frame(cmd::IdlePoll));
    EXPECT_EQ(Bytes(after.begin() + 17, after.end()), (Bytes{0x00, 0x01, 0x00, 0x00}));
}

TEST_F(SimUnitTest, RatioChangesWaitForTheirUpdateCommand) {
    m_nowUs = 1'000'000;
    SendPaced(WriteFrame(0x8074, 3));  // CN3 numerator 3 (of 4)
    const auto start = m_unit.Counts(m_nowUs);
    const auto moved = m_unit.Counts(m_nowUs + 300'000);
    // Counts are whole numbers and the remainder is cut off at both ends, so a difference can be
    // one off. If CN1 goes from 3 to 5, CN3 at 1 / 4 goes from 0 to 1, while 2 / 4 gives 0.
    EXPECT_NEAR(moved[2] - start[2], (moved[0] - start[0]) / 4, 1)
        << "still the old ratio 1 / 4 before 0x80F4";

    SendPaced(WriteFrame(0x80F4, 0));  // update now
    // Both counts are taken after the update, so only the new ratio is at work between them.
    const auto from = m_unit.Counts(m_nowUs);
    const auto to = m_unit.Counts(m_nowUs + 300'000);
    EXPECT_NEAR(to[2] - from[2], (to[0] - from[0]) * 3 / 4, 1);
}

TEST_F(SimUnitTest, UpdateAtOriginTakesEffectWhenCn1PassesItsOrigin) {
    m_nowUs = 1'000'000;
    SendPaced(WriteFrame(0x80A4, 10));  // CN4 numerator 10 (of 3)
    SendPaced(WriteFrame(0x80F8, 0));
    // CN1 swings through count 0 half a period after start.
    const std::int64_t beforeOrigin = EncoderMotion::kPeriodUs / 2 - 200'000;
    // Advance shows the unit where CN1 stands at a given time. This call puts it ahead of the
    // origin and the one below puts it past it, so the pass falls between the two.
    m_unit.Advance(beforeOrigin);
    const auto a = m_unit.Counts(beforeOrigin);
    const auto b = m_unit.Counts(beforeOrigin + 100'000);
    // The update is pending but CN1 has not reached its origin, so CN4 still moves at the old 5 /
    // 3.
    EXPECT_NEAR(b[3] - a[3], (b[0] - a[0]) * 5 / 3, 1);

    const std::int64_t afterOrigin = EncoderMotion::kPeriodUs / 2 + 10'000;
    m_unit.Advance(afterOrigin);
    const auto c = m_unit.Counts(afterOrigin);
    const auto d = m_unit.Counts(afterOrigin + 300'000);
    // The span starts after the pass and is measured as a difference, so it shows the new ratio
    // whatever count CN4 had at the change.
    EXPECT_NEAR(d[3] - c[3], (d[0] - c[0]) * 10 / 3, 1);
}

TEST_F(SimUnitTest, UpdateAtOriginIgnoresAPassBeforeItWasWritten) {
    m_nowUs = 1'000'000;
    SendPaced(WriteFrame(0x80A4, 10));  // CN4 numerator 10 (of 3)
    // CN1 last seen just before it swings through 0, the update written just after.
    const std::int64_t origin = EncoderMotion::kPeriodUs / 2;
    m_unit.Advance(origin - 3'000);
    m_nowUs = origin;
    // Seven bytes at 12 ms each, so the command is complete 84 ms after the origin. CN1 was last
    // advanced to a point before it. A unit that compared with that older position would take the
    // pass at the origin for one after the write.
    SendPaced(WriteFrame(0x80F8, 0));
    m_unit.Advance(m_nowUs + 2'000);
    const auto a = m_unit.Counts(m_nowUs + 2'000);
    const auto b = m_unit.Counts(m_nowUs + 300'000);
    EXPECT_NEAR(b[3] - a[3], (b[0] - a[0]) * 5 / 3, 1) << "still 5 / 3 until the next pass";

    // CN1 is back at 0 after a whole period. The two calls lie 10 ms before and after that moment,
    // and this pass does count.
    m_unit.Advance(EncoderMotion::kPeriodUs - 10'000);
    m_unit.Advance(EncoderMotion::kPeriodUs + 10'000);
    const auto c = m_unit.Counts(EncoderMotion::kPeriodUs + 10'000);
    const auto d = m_unit.Counts(EncoderMotion::kPeriodUs + 300'000);
    EXPECT_NEAR(d[3] - c[3], (d[0] - c[0]) * 10 / 3, 1);
}

TEST_F(SimUnitTest, MemoryReadsAnswerTheWholeMemory) {
    const Bytes image = SendPaced(Frame(cmd::ReadParameterMemory));
    // One code byte and 2048 bytes of memory.
    ASSERT_EQ(image.size(), 2049u);
    EXPECT_EQ(image[0], rsp::MemoryBlock);
    const auto factory = FactoryConfiguration::ParameterMemory(UnitSettings{});
    EXPECT_TRUE(std::equal(factory.begin(), factory.end(), image.begin() + 1));
    // Register 0x8000 holds 0x120D1523 and goes out lowest byte first.
    EXPECT_EQ(Bytes(image.begin() + 1, image.begin() + 5), (Bytes{0x23, 0x15, 0x0D, 0x12}));

    const Bytes table = SendPaced(Frame(cmd::ReadTableMemory));
    ASSERT_EQ(table.size(), 2049u);
    EXPECT_EQ(table[0], rsp::MemoryBlock);
    EXPECT_TRUE(
        std::equal(m_unit.TableMemory().begin(), m_unit.TableMemory().end(), table.begin() + 1));
}

TEST_F(SimUnitTest, BlockWriteToTheSecondTableHalfReportsProgressThenFinishes) {
    Block data{};
    // Multiplying by 7 runs through all 256 byte values before it repeats, so neighbours differ
    // and data stored a few bytes off would not compare equal.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 1);
    // A copy taken before the write, to show afterwards that the other half was left alone.
    const auto firstHalf =
        std::vector(m_unit.TableMemory().begin(), m_unit.TableMemory().begin() + 1024);

    const Bytes frame = BlockWriteFrame(addr::TableHalf1, data);
    const Bytes answer = SendPaced(frame);

    std::vector<Bytes> expected;
    // A report after every 64 bytes, which makes 16 for 1024 bytes. The final report comes on top
    // as the 17th.
    for (int count = 64; count <= 1024; count += 64) {
        expected.push_back(ProgressFrame(static_cast<std::uint16_t>(count)));
    }
    expected.push_back(ProgressFrame(rsp::ProgressFinished));
    EXPECT_EQ(answer, Concat(expected));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), m_unit.TableMemory().begin() + 1024));
    EXPECT_TRUE(std::equal(firstHalf.begin(), firstHalf.end(), m_unit.TableMemory().begin()));
    // The whole block write counts as one received frame, however many reads it came in.
    ASSERT_EQ(m_events.frames.size(), 1u);
    EXPECT_EQ(m_events.frames[0].bytes, frame);
}

TEST_F(SimUnitTest, ParameterBlockWriteStoresTheSettingsAndAppliesTheRatios) {
    Block block{};
    // An index into the block is the register address less 0x8000, so 0x44 is the low byte of
    // 0x8044.
    block[0x44] = 2;     // CN2 numerator 2
    block[0x40] = 1;     // CN2 denominator 1
    block[0xFC] = 0x55;  // count clear is a command, not memory
    m_nowUs = 3'000'000;
    const Bytes answer = SendPaced(BlockWriteFrame(addr::ParameterBase, block));
    // A progress frame has three bytes. The check keeps the step back from the end inside the
    // answer.
    ASSERT_GE(answer.size(), 3u);
    EXPECT_EQ(Bytes(answer.end() - 3, answer.end()), ProgressFrame(rsp::ProgressFinished));
    EXPECT_EQ(m_unit.RegisterValue(0x8044), 2u);
    EXPECT_EQ(m_unit.ParameterMemory()[0xFC], 0);
    const auto from = m_unit.Counts(m_nowUs);
    const auto to = m_unit.Counts(m_nowUs + 400'000);
    // No update command follows the block, unlike after single register writes: its ratios are at
    // work once it is finished.
    EXPECT_EQ(to[1] - from[1], (to[0] - from[0]) * 2);  // a whole ratio: exact
}

// A configuration saved on a unit of another type with other firmware: the unit takes its
// settings and keeps its own identity, in every answer that shows it.
TEST_F(SimUnitTest, ParameterBlockWriteKeepsTheUnitsOwnIdentity) {
    Block block{};
    // "Set Config." of type 5 with x100 and h. 5.8us; an OS version with its unused byte set.
    le::Write32(std::span(block).subspan<0x04, 4>(), 0x00028378);
    // Differs from the unit's own 0x241105 in every byte, so any byte taken over would show in the
    // answers below.
    le::Write32(std::span(block).subspan<0x08, 4>(), 0x77665544);
    const Bytes answer = SendPaced(BlockWriteFrame(addr::ParameterBase, block));
    ASSERT_GE(answer.size(), 3u);
    EXPECT_EQ(Bytes(answer.end() - 3, answer.end()), ProgressFrame(rsp::ProgressFinished));

    EXPECT_EQ(m_unit.RegisterValue(0x8004), 0x00028378u);  // the settings are taken
    // 0x00241105 with its lowest byte first. In the memory image it sits at 1 + 8, behind the code
    // byte.
    const Bytes ownVersion{0x05, 0x11, 0x24, 0x00};
    const Bytes image = SendPaced(Frame(cmd::ReadParameterMemory));
    ASSERT_EQ(image.size(), 2049u);
    EXPECT_EQ(Bytes(image.begin() + 1 + 0x08, image.begin() + 1 + 0x0C), ownVersion);
    EXPECT_EQ(SendPaced(ReadFrame(0x8008)), RegisterValueFrame(0x8008, 0x241105));
    EXPECT_EQ(SendPaced(Frame(cmd::StartRequest)), IdentificationFrame(0x241105, 0x230901));
    // The identity register shows the codes just taken, with the unit's own type.
    EXPECT_EQ(SendPaced(ReadFrame(0x8804)), RegisterValueFrame(0x8804, 0x00010038));
}

TEST_F(SimUnitTest, BlockWriteToNoMemoryIsNotReportedFinished) {
    const auto before = std::vector(m_unit.TableMemory().begin(), m_unit.TableMemory().end());
    const Bytes answer = SendPaced(BlockWriteFrame(0x8800, Filled(0xEE)));
    // The unit reports progress as the bytes arrive, 16 frames of three bytes. Only the missing
    // final report tells the sender that nothing was stored.
    EXPECT_EQ(answer.size(), 16u * 3);  // the progress while receiving, no 0xFFFF
    EXPECT_NE(Bytes(answer.end() - 3, answer.end()), ProgressFrame(rsp::ProgressFinished));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), m_unit.TableMemory().begin()));
    ASSERT_EQ(m_events.notes.size(), 1u);
}

TEST_F(SimUnitTest, StoreConfigurationReportsForAboutASecondThenFinishes) {
    // The command itself gets no direct answer; the reports come later, as time is advanced.
    EXPECT_TRUE(SendPaced(Frame(cmd::StoreConfiguration)).empty());
    const std::int64_t start = m_nowUs;
    m_unit.Advance(start + 50'000);
    EXPECT_TRUE(Output().empty());

    std::vector<int> counts;
    // Steps of 5 ms, up to 1.1 s, with the output taken at each step. That ties every report to a
    // time and lets the final one be checked against the 900 ms below.
    for (std::int64_t t = start; t <= start + 1'100'000; t += 5'000) {
        m_unit.Advance(t);
        const Bytes out = Output();
        // Frames of three bytes: the code, then the count with its low byte first.
        for (std::size_t i = 0; i + 3 <= out.size(); i += 3) {
            ASSERT_EQ(out[i], rsp::ProgressReport);
            counts.push_back(le::Read16(std::span(out).subspan(i + 1).first<2>()));
        }
        if (!counts.empty() && counts.back() == 0xFFFF) {
            EXPECT_GE(t - start, 900'000);
            break;
        }
    }
    // Ten counts that end at 1024 and then the final 0xFFFF. Since 0xFFFF is the largest value,
    // the sorted check covers it as well.
    ASSERT_EQ(counts.size(), 11u);
    EXPECT_EQ(counts.back(), 0xFFFF);
    EXPECT_EQ(counts[9], 1024);
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    // Far beyond the end of the store, where a job left unfinished inside the unit would report
    // again.
    m_unit.Advance(start + 5'000'000);
    EXPECT_TRUE(Output().empty()) << "one store, one final report";
}

TEST_F(SimUnitTest, UnknownBytesAreIgnored) {
    EXPECT_TRUE(SendPaced({0x00, 0x41, 0xAE}).empty());
    EXPECT_EQ(m_events.unknown, (Bytes{0x00, 0x41, 0xAE}));
    // The unknown bytes left no half-read frame behind: the next poll is understood at once.
    EXPECT_EQ(SendPaced(Frame(cmd::IdlePoll)).size(), 21u);
}

TEST_F(SimUnitTest, PacingGapsAreMeasuredBetweenReads) {
    // The first byte ever has no gap; the second came 9.999 ms later, the third 10 ms later.
    const std::uint8_t poll = cmd::IdlePoll;
    m_unit.Receive(std::span(&poll, 1), 100);
    m_unit.Receive(std::span(&poll, 1), 100 + 9'999);
    m_unit.Receive(std::span(&poll, 1), 100 + 9'999 + 10'000);
    // Three bytes in one read: the first has the gap, the other two none; the long gap makes up
    // for the second, read late, and for nothing after it.
    const Bytes read = ReadFrame(addr::UnitIdentity);
    // Arrives 50 ms after the last poll. The three bytes have gaps of 50,000, 0 and 0, which makes
    // the second a late read and the third a violation.
    m_unit.Receive(read, 100 + 9'999 + 10'000 + 50'000);
    // A frame over three reads spans from the first of them to the last.
    const Bytes write = WriteFrame(0x8074, 2);
    m_unit.Receive(std::span(write).first(1), 200'000);
    // The bytes of this read have gaps of 30,000, 0 and 0. As above, the second is late and the
    // third breaks the pacing; the read after it goes the same way.
    m_unit.Receive(std::span(write).subspan(1, 3), 230'000);
    m_unit.Receive(std::span(write).subspan(4), 260'000);

    ASSERT_EQ(m_events.frames.size(), 5u);
    // The first byte ever has nothing before it to measure from, so the gap is empty and not 0.
    EXPECT_EQ(m_events.frames[0].minGapUs, std::nullopt);
    EXPECT_EQ(m_events.frames[1].minGapUs, 9'999);
    // Exactly 10 ms is enough: this poll is absent from the violations, while the one at 9,999 is
    // in them.
    EXPECT_EQ(m_events.frames[2].minGapUs, 10'000);
    EXPECT_EQ(m_events.frames[3].minGapUs, 0);
    EXPECT_EQ(m_events.frames[4].minGapUs, 0);
    EXPECT_EQ(m_events.frames[0].firstUs, 100);
    EXPECT_EQ(m_events.frames[0].lastUs, 100);
    EXPECT_EQ(m_events.frames[3].firstUs, 70'099);
    EXPECT_EQ(m_events.frames[3].lastUs, 70'099);
    EXPECT_EQ(m_events.frames[4].bytes, write);
    EXPECT_EQ(m_events.frames[4].firstUs, 200'000);
    EXPECT_EQ(m_events.frames[4].lastUs, 260'000);
    EXPECT_EQ(m_events.violations,
              (std::vector<std::pair<std::int64_t, std::uint8_t>>{
                  {9'999, cmd::IdlePoll}, {0, read[2]}, {0, write[3]}, {0, write[6]}}));
    using Late = RecordingEvents::Late;
    EXPECT_EQ(
        m_events.lateReads,
        (std::vector<Late>{{0, 50'000, read[1]}, {0, 30'000, write[2]}, {0, 30'000, write[5]}}));
    // Three polls of one byte, a register read of three and a register write of seven.
    EXPECT_EQ(m_unit.Pacing().Bytes(), 13u);
    EXPECT_EQ(m_unit.Pacing().Violations(), 4u);
    EXPECT_EQ(m_unit.Pacing().LateReads(), 3u);
    EXPECT_EQ(m_unit.Pacing().MinimumGapUs(), 0);
    // Three position reports of 21 bytes and two register values of 7, 77 bytes in all: every
    // frame was answered.
    EXPECT_EQ(Output().size(), 3u * 21 + 2 * 7) << "violations are only counted without --strict";
}

// The same fixture with a unit that drops bytes sent too soon, where the default one only counts
// them.
class StrictSimUnit : public SimUnitTest {
  protected:
    StrictSimUnit() : SimUnitTest(UnitSettings{.strict = true}) {}
};

TEST_F(StrictSimUnit, DropsBytesThatCameTooSoon) {
    const Bytes read = ReadFrame(addr::UnitIdentity);
    // The first byte has no gap and is kept. The two behind it have a gap of 0 with no long gap
    // before it, so they are violations and are dropped.
    m_unit.Receive(read, 0);  // the register read loses its address bytes
    const std::uint8_t poll = cmd::IdlePoll;
    m_nowUs = 5'000;
    m_unit.Receive(std::span(&poll, 1), m_nowUs);  // too soon as well
    EXPECT_TRUE(Output().empty());
    EXPECT_EQ(m_unit.Pacing().Violations(), 3u);

    // Paced bytes complete the register read that is still waiting for its address.
    EXPECT_EQ(SendPaced({read[1], read[2]}), RegisterValueFrame(addr::UnitIdentity, 0x00010013));
    ASSERT_EQ(m_events.frames.size(), 1u);
    // The gaps of the dropped bytes are left out of the frame's smallest gap, which would
    // otherwise be 0.
    EXPECT_EQ(m_events.frames[0].minGapUs, kPacedUs);
}

TEST_F(StrictSimUnit, KeepsAByteReadLate) {
    const Bytes read = ReadFrame(addr::UnitIdentity);
    m_unit.Receive(std::span(read).first(1), 100'000);
    m_unit.Receive(std::span(read).subspan(1, 1), 125'000);
    // The two gaps make 30 ms together, more than two paced bytes need, so the short one is put
    // down to a late read. Even a strict unit keeps such a byte.
    m_unit.Receive(std::span(read).subspan(2, 1), 130'000);  // 5 ms after a gap of 25 ms
    EXPECT_EQ(Output(), RegisterValueFrame(addr::UnitIdentity, 0x00010013));
    EXPECT_TRUE(m_events.violations.empty());
    EXPECT_EQ(m_events.lateReads, (std::vector<RecordingEvents::Late>{{5'000, 25'000, read[2]}}));
}

// One set of faults and everything the line must carry for it.
struct FaultCase {
    const char* name;
    UnitSettings settings;
    Bytes expected;  // the answers to three start requests
};

// Not built on SimUnitTest, because each case needs a unit with settings of its own.
class SimFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SimFaults, ChangeWhatGoesOnTheLine) {
    RecordingEvents events;
    SimUnit unit(GetParam().settings, events);
    const std::uint8_t start = cmd::StartRequest;
    Bytes wire;
    for (int i = 0; i < 3; ++i) {
        // The requests come at 1, 2 and 3 seconds, so a unit that falls silent after 2.5 s answers
        // the first two only.
        unit.Receive(std::span(&start, 1), 1'000'000 * (i + 1));
        for (const auto& frame : unit.TakeOutput())
            wire.insert(wire.end(), frame.bytes.begin(), frame.bytes.end());
    }
    EXPECT_EQ(wire, GetParam().expected);
}

const Bytes kId = IdentificationFrame(0x241105, 0x230901);
// The identification without its last byte, which is what a dropped byte leaves of it. It is
// copied from the line above and has to stay below it.
const Bytes kIdShort(kId.begin(), kId.end() - 1);
const Bytes kOtherId = IdentificationFrame(0x123456, 0x010203);

// The faults count answers. A stray of 2 puts a zero byte ahead of the second answer, and a drop
// of 3 takes the last byte of the third.
INSTANTIATE_TEST_SUITE_P(
    Options, SimFaults,
    ::testing::Values(FaultCase{"none", {}, Concat({kId, kId, kId})},
                      FaultCase{"stray", {.strayEvery = 2}, Concat({kId, {0x00}, kId, kId})},
                      FaultCase{"drop", {.dropEvery = 3}, Concat({kId, kId, kIdShort})},
                      FaultCase{"silent", {.silentAfterUs = 2'500'000}, Concat({kId, kId})},
                      FaultCase{"versions",
                                {.osVersion = 0x123456, .ipVersion = 0x010203},
                                Concat({kOtherId, kOtherId, kOtherId})}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The faults of a control file's text.
FaultControl Faults(std::string_view text) {
    std::string error;
    // A text that is refused has no value, and asking for it throws, so a mistake in a test's own
    // text ends that test.
    return FaultControl::Parse(text, error).value();
}

// The faults a control file hands a running unit replace the command line's, from then on.
TEST(SimFaultControl, FaultsTakenAtRunTimeReplaceTheCommandLinesFromThenOn) {
    RecordingEvents events;
    SimUnit unit(UnitSettings{.dropEvery = 1}, events);
    const std::uint8_t start = cmd::StartRequest;
    std::int64_t now = 0;
    const auto answer = [&] {
        // Each request comes one second after the last, so pacing plays no part here.
        unit.Receive(std::span(&start, 1), now += 1'000'000);
        Bytes wire;
        for (const auto& frame : unit.TakeOutput())
            wire.insert(wire.end(), frame.bytes.begin(), frame.bytes.end());
        return wire;
    };
    ASSERT_EQ(answer(), kIdShort);

    // The new faults replace the whole set instead of adding to it. The stray fault further down
    // therefore ends the silence, and the dropped bytes of the start settings do not return.
    unit.ApplyFaults(Faults("silent"), now);
    EXPECT_TRUE(answer().empty());
    EXPECT_TRUE(answer().empty());
    // Noted once per silence.
    EXPECT_EQ(std::count(events.notes.begin(), events.notes.end(), "FAULT silent: no more answers"),
              1);

    unit.ApplyFaults(Faults("stray-every 1"), now);
    EXPECT_EQ(answer(), Concat({{0x00}, kId}));

    // A second silence after answers in between gets a note of its own, which brings the count to
    // two.
    unit.ApplyFaults(Faults("silent"), now);
    EXPECT_TRUE(answer().empty());
    EXPECT_EQ(std::count(events.notes.begin(), events.notes.end(), "FAULT silent: no more answers"),
              2);

    // An empty text means no faults at all, so the answer is whole again.
    unit.ApplyFaults(Faults(""), now);
    EXPECT_EQ(answer(), kId);

    // The final report withheld while the control says so, and sent again after.
    const Bytes write = BlockWriteFrame(addr::TableHalf0, Filled(2));
    const auto finals = [&] {
        // Sends the whole block write at the permitted pace, then counts the final reports among
        // the frames that came back.
        for (const std::uint8_t byte : write) unit.Receive(std::span(&byte, 1), now += kPacedUs);
        std::vector<WireFrame> out = unit.TakeOutput();
        return std::count_if(out.begin(), out.end(), [](const WireFrame& frame) {
            return frame.bytes == ProgressFrame(rsp::ProgressFinished);
        });
    };
    unit.ApplyFaults(Faults("no-final-progress"), now);
    EXPECT_EQ(finals(), 0);
    unit.ApplyFaults(Faults(""), now);
    EXPECT_EQ(finals(), 1);
}

TEST(SimUnitTypes, ResolutionUnitsCarryNoPositionOnCn2) {
    RecordingEvents events;
    SimUnit unit(UnitSettings{.unitType = 5}, events);
    const auto counts = unit.Counts(2'000'000);
    EXPECT_NE(counts[0], 0);
    // Only CN2 stays at zero; CN3 still follows CN1 at its ratio.
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[2], counts[0] / 4);
    EXPECT_EQ(unit.RegisterValue(0x8804), 0x00050013u);
    // The type sits from bit 15 up, so type 5 adds 0x28000 to the 0x353 and the register reads
    // 0x28353.
    EXPECT_EQ(unit.RegisterValue(0x8004), 0x353u | (5u << 15));
}

TEST(SimUnitTypes, NoFinalProgressWithholdsOnlyTheFinalReport) {
    RecordingEvents events;
    SimUnit unit(UnitSettings{.noFinalProgress = true}, events);
    const Bytes frame = BlockWriteFrame(addr::TableHalf0, Filled(1));
    std::int64_t now = 0;
    for (const std::uint8_t byte : frame) unit.Receive(std::span(&byte, 1), now += kPacedUs);
    std::vector<WireFrame> out = unit.TakeOutput();
    // The 16 counting reports still come, up to 1024. The data is stored as well, so only the word
    // that it is finished is missing.
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(out.back().bytes, ProgressFrame(1024));
    EXPECT_EQ(unit.TableMemory()[0], 1);
}

}  // namespace
}  // namespace vorn::sim
