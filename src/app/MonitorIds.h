#pragma once

// Control identifiers of the monitor window (template 169, caption "Monitor dialog").
namespace vorn::monitor_ids {

inline constexpr int BtnClose = 1012;  // "Close Window"
inline constexpr int TextCn1 = 1013;
inline constexpr int TextCn2 = 1014;
inline constexpr int TextCn3 = 1015;
inline constexpr int TextCn4 = 1016;
inline constexpr int BtnClearPosition = 1017;  // "Clear Position"
inline constexpr int TextCompX = 1083;         // CN1 - CN3, under the fixed label "Comp.x"

}  // namespace vorn::monitor_ids
