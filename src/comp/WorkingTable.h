#pragma once

#include <array>
#include <cstdint>

#include "wire/Codes.h"

namespace vorn {

// One table entry per word of the table memory: entries 0..511 are the positive side,
// 512..1023 the negative side (entry 1023 the first position below zero).
inline constexpr int TableSize = TableWordCount;
inline constexpr int PositiveSideSize = TableSize / 2;
// The point list holds as many points as the table has entries.
inline constexpr int TablePoints = TableSize;
// The share of each point interval over which a point's value holds before the blend.
inline constexpr float PlateauFraction = 0.05f;

using TableEntries = std::array<std::int8_t, TableSize>;

// The measured points a table is built from: positions in micrometres and their values.
// Only the first `count` points are valid; 0 <= count <= TablePoints.
struct PointList {
    std::int32_t count = 0;
    std::array<std::int32_t, TablePoints> positions{};
    std::array<std::int32_t, TablePoints> values{};
    bool operator==(const PointList&) const = default;
};

// The working table: the one compensation table the tool holds, all zero at start-up.
struct WorkingTable {
    std::int32_t mode = 0;          // the first number of the last point file read; kept only
    std::int32_t pointSpacing = 0;  // set by the laser-calibration conversion
    PointList points;
    TableEntries entries{};
    bool operator==(const WorkingTable&) const = default;
};

}  // namespace vorn
