/*
 * Maps combo box positions to unit codes and back, and codes to divisors, by table lookup or bit
 * arithmetic. The item table must keep the order of InterpolationItems, since position is the only
 * link between the two.
 */
#include "config/InterpolationTable.h"

#include <array>

namespace vorn {

namespace {
// The code of each item of InterpolationItems.
constexpr std::array<int, InterpolationItemCount> kCodeOfItem{3, 7, 2, 6, 1, 5, 0};
// Divisor by code; code 4 has none.
constexpr std::array<int, 8> kDivisorOfCode{800, 400, 200, 100, 0, 500, 250, 125};
}  // namespace

int InterpolationCodeForItem(int item) {
    if (item < 0 || item >= InterpolationItemCount) return 0;
    return kCodeOfItem[static_cast<std::size_t>(item)];
}

int InterpolationItemForCode(int code) {
    for (int item = 0; item < InterpolationItemCount; ++item) {
        if (kCodeOfItem[static_cast<std::size_t>(item)] == code) return item;
    }
    return -1;
}

int InterpolationDivisor(int code) {
    if (code < 0 || code >= static_cast<int>(kDivisorOfCode.size())) return 0;
    return kDivisorOfCode[static_cast<std::size_t>(code)];
}

int MinimumEdgeCodeForItem(int item) {
    if (item < 0 || item >= MinimumEdgeItemCount) return 0;
    return 8 * item;
}

int MinimumEdgeItemForCode(int code) {
    // The mask drops bits outside 3-5, so the item stays in 0..7: 0x18 gives 24 / 8 = 3.
    return (code & 0x38) / 8;
}

}  // namespace vorn
