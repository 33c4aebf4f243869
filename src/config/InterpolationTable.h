#pragma once

#include <array>

// The interpolation code of the unit configuration and its combo box "Interpolation" (1038),
// and the minimum edge code with its combo box "Min. edge" (1047).
namespace vorn {

inline constexpr int InterpolationItemCount = 7;
inline constexpr int MinimumEdgeItemCount = 8;

// The items of the two combo boxes, as the window template lists them. Combo 1038 goes from the
// finest factor down, which is not the code order.
inline constexpr std::array<const char*, InterpolationItemCount> InterpolationItems{
    "x800", "x500", "x400", "x250", "x200", "x125", "x100"};
inline constexpr std::array<const char*, MinimumEdgeItemCount> MinimumEdgeItems{
    "a. 45ns", "b. 91ns", "c. 181ns", "d. 363ns", "e. 727ns", "f. 1.4us", "g. 2.9us", "h. 5.8us"};

// The one code no combo item stands for: the unit reports it, nothing recomputes from it.
inline constexpr int UnlistedInterpolationCode = 4;

// Item 0..6 -> code 3, 7, 2, 6, 1, 5, 0; no selection (-1) or any other index gives 0.
int InterpolationCodeForItem(int item);
// Code -> item; -1 for code 4 (the combo box keeps its selection) and codes outside 0..7.
int InterpolationItemForCode(int code);
// Code -> divisor of the resolution computation (code 3: 100 ... code 0: 800); 0 for code 4.
int InterpolationDivisor(int code);

// Item i -> the code kept in place in bits 3-5 (8 * i); no selection gives 0.
int MinimumEdgeCodeForItem(int item);
// Code (bits 3-5 in place) -> item 0..7.
int MinimumEdgeItemForCode(int code);

}  // namespace vorn
