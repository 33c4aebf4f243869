#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PacingMeter.h"

// The gap before every received byte, and what the simulator makes of a short one: a late read
// when the gap before it made up for it, a pacing violation otherwise.
namespace vorn::sim {
namespace {

struct Read {
    std::int64_t atUs;
    int bytes;
};

struct MeterCase {
    const char* name;
    std::vector<Read> reads;
    // One mark per byte: '-' no gap (the first byte ever), '.' paced, 'L' late read,
    // 'V' violation.
    const char* marks;
};

class PacingMeterCases : public ::testing::TestWithParam<MeterCase> {};

TEST_P(PacingMeterCases, TellALateReadFromBytesSentTooClose) {
    PacingMeter meter;
    std::string marks;
    std::uint64_t late = 0, violations = 0;
    std::optional<std::int64_t> previous;
    for (const Read& read : GetParam().reads) {
        meter.StartRead(read.atUs);
        for (int i = 0; i < read.bytes; ++i) {
            const PacingMeter::Byte byte = meter.Next();
            EXPECT_EQ(byte.previousGapUs, previous) << marks.size();
            previous = byte.gapUs;
            EXPECT_FALSE(byte.lateRead && byte.violation);
            marks += !byte.gapUs ? '-' : byte.lateRead ? 'L' : byte.violation ? 'V' : '.';
            late += byte.lateRead;
            violations += byte.violation;
        }
    }
    EXPECT_EQ(marks, GetParam().marks);
    EXPECT_EQ(meter.LateReads(), late);
    EXPECT_EQ(meter.Violations(), violations);
    EXPECT_EQ(meter.Bytes(), marks.size());
}

INSTANTIATE_TEST_SUITE_P(
    Reads, PacingMeterCases,
    ::testing::Values(
        MeterCase{"Paced", {{0, 1}, {10'000, 1}, {20'000, 1}, {30'000, 1}}, "-..."},
        // Read 2 ms late: 12 ms, then 8 ms, the two 20 ms as paced.
        MeterCase{
            "OneLateRead", {{0, 1}, {10'000, 1}, {22'000, 1}, {30'000, 1}, {40'000, 1}}, "-..L."},
        MeterCase{"ExactlyMadeUpFor", {{0, 1}, {10'000, 1}, {20'999, 1}, {30'000, 1}}, "-..L"},
        MeterCase{"OneMicrosecondShort", {{0, 1}, {10'000, 1}, {20'999, 1}, {29'999, 1}}, "-..V"},
        MeterCase{"ShortAfterAPacedGap", {{0, 1}, {10'000, 1}, {20'000, 1}, {25'000, 1}}, "-..V"},
        // A long gap makes up for one short gap, never for two.
        MeterCase{"TwoShortGapsInARow", {{0, 1}, {40'000, 1}, {45'000, 1}, {47'000, 1}}, "-.LV"},
        MeterCase{"ThreeBytesInOneLateRead", {{0, 1}, {30'000, 3}}, "-.LV"},
        MeterCase{"TwoBytesInOneReadAfterAPacedGap", {{0, 1}, {10'000, 2}}, "-.V"},
        MeterCase{"WrittenAtOnce", {{0, 7}}, "-VVVVVV"},
        MeterCase{"ShortRightAfterTheFirstByte", {{0, 1}, {5'000, 1}}, "-V"},
        // Each short gap after a gap that makes up for it is a late read of its own.
        MeterCase{"LateReadsHereAndThere",
                  {{0, 1}, {15'000, 1}, {20'000, 1}, {35'000, 1}, {40'000, 1}, {50'000, 1}},
                  "-.L.L."}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PacingMeter, TheSmallestGapCountsLateReadsToo) {
    PacingMeter meter;
    for (const std::int64_t at : {0, 30'000, 33'000, 43'000}) {
        meter.StartRead(at);
        meter.Next();
    }
    EXPECT_EQ(meter.MinimumGapUs(), 3'000);
    EXPECT_EQ(meter.LateReads(), 1u);
    EXPECT_EQ(meter.Violations(), 0u);
}

}  // namespace
}  // namespace vorn::sim
