#pragma once

#include <array>
#include <cstdint>

#include "comp/WorkingTable.h"
#include "config/ChannelModel.h"

namespace vorn {

// What the preview scales the working table by: the model's resolution R (nanometres per count)
// and the compensation distance D (counts between neighbouring table positions).
struct PreviewScale {
    float resolution = 0.0f;
    std::int32_t distance = 0;
    bool operator==(const PreviewScale&) const = default;
};

// R as the model holds it, and D of the selected connector when that is CN1 or CN2, otherwise
// CN1's: tables serve these two only.
PreviewScale PreviewScaleFor(const ChannelModel& model);

// A point of a preview series: a position in counts and a value in counts and in micrometres.
struct PreviewPoint {
    double position = 0.0;
    double counts = 0.0;
    double micrometres = 0.0;
    bool operator==(const PreviewPoint&) const = default;
};

// The k-th table position from the farthest below zero: entries 512..1023 (-512 D .. -D), then
// 0..511 (0 .. 511 D).
constexpr int PreviewEntry(int k) {
    return k < PositiveSideSize ? k + PositiveSideSize : k - PositiveSideSize;
}

// The working table as the preview draws it.
struct TablePreview {
    // The correction at each table position, by PreviewEntry order: the entries added up from zero
    // outward as the unit applies them, so a positive side position i x D holds entries 0..i and a
    // negative side position (i - 1024) x D holds entries i..1023.
    std::array<PreviewPoint, TableSize> correction{};
    // The point list in list order, when the origin says what its values are and R > 0.
    int pointCount = 0;
    std::array<PreviewPoint, TablePoints> points{};
    TableOrigin::Points source = TableOrigin::Points::None;
    // The entries are still the ones a build of the point list left.
    bool built = false;
    // That build was a point file's, fitted, and left every entry 0 from values that are not
    // (EveryEntryZeroFromPoints): values far below one count, as micrometres read as nanometres.
    bool everyEntryZero = false;
    // Where that build left -128..127 (positive side first), on the correction curve.
    int markCount = 0;
    std::array<int, 2> markEntries{};
    std::array<PreviewPoint, 2> marks{};
    // 0 when R gives no micrometres (R <= 0).
    double micrometresPerCount = 0.0;
    // What is worth looking at: the positions of the point list and the marks, two table
    // positions wider on each side (the whole table without a point list), and the counts of
    // everything drawn there, 0 included.
    double viewLeft = 0.0;
    double viewRight = 0.0;
    double viewLow = 0.0;
    double viewHigh = 0.0;
};

TablePreview MakeTablePreview(const WorkingTable& table, const PreviewScale& scale);

}  // namespace vorn
