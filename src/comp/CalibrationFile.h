#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "comp/WorkingTable.h"

namespace vorn {

// A laser-calibration file (".rtl") holds at most this many targets; the conversion adds a point
// before the first and after the last, which the point list must still hold.
inline constexpr int MaxTargets = 500;
static_assert(MaxTargets + 2 <= TablePoints);

// What the conversion reads from a laser-calibration file.
struct CalibrationData {
    std::int32_t targetCount = 0;
    float rawSpacing = 0.0f;  // (second target - first target) x 1000: micrometres
    std::array<float, MaxTargets> deviations{};
    bool operator==(const CalibrationData&) const = default;
};

struct CalibrationFileRead {
    std::string refusal;  // empty when the file was read
    CalibrationData data;
};

// Reads a laser-calibration file's text: the target count from line 8, the first two targets
// from line 10, then after the line holding "DEVIATIONS::" and one more, one line per target
// whose last space-separated field is its deviation. A read that fails keeps the value in
// `previous` (the working table's point count stands in for the target count); the spacing
// changes only when both targets are read. A target count outside 0..500 refuses the file.
CalibrationFileRead ReadCalibrationFile(std::string_view text, const CalibrationData& previous);

// The file's name as the conversion window shows it: a path of more than 50 characters as its
// first 23, four dots and its last 23; characters are counted in UTF-8, never split.
std::string FileLabel(std::string_view path);

}  // namespace vorn
