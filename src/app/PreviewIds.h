#pragma once

// Control identifiers of the table preview window, the tool's own window.
namespace vorn::preview_ids {

inline constexpr int BtnClose = 1012;     // "Close Window"
inline constexpr int LabelPoints = 1090;  // what the point list beside the table is
inline constexpr int LabelRange = 1091;   // whether the entries are a build's, and where it stopped
inline constexpr int LabelScale = 1092;   // R and D the table is drawn with

}  // namespace vorn::preview_ids
