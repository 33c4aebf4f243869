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

// Where a build left -128..127: on each side the entry whose step did not fit, -1 for a side
// that fitted. The build stops there, so that side's entries from it outward keep the cleared 0.
struct BuildOverflow {
    int positive = -1;
    int negative = -1;
    bool operator==(const BuildOverflow&) const = default;
};

// What the point list holds and whether the entries were built from it, for the table preview.
// The point file and the conversion set it; `builtEntries` are the entries the build left, so
// entries changed later by anything else (a table file, a clear) are seen not to be the build's.
struct TableOrigin {
    enum class Points {
        None,
        PointFile,    // values in nanometres, as the file variant takes them
        Calibration,  // deviations in micrometres, as the calibration variant takes them
    };
    Points points = Points::None;
    bool built = false;
    BuildOverflow overflow;
    TableEntries builtEntries{};
    bool operator==(const TableOrigin&) const = default;
};

// The working table: the one compensation table the tool holds, all zero at start-up.
struct WorkingTable {
    std::int32_t mode = 0;          // the first number of the last point file read; kept only
    std::int32_t pointSpacing = 0;  // set by the laser-calibration conversion
    PointList points;
    TableEntries entries{};
    TableOrigin origin;
    bool operator==(const WorkingTable&) const = default;
};

}  // namespace vorn
