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

// The position plot beside them, the tool's own addition.
inline constexpr int ComboPlotWindow = 1120;  // the time window the plot shows
inline constexpr int BtnPlotPause = 1121;     // "Pause", "Resume" while paused
inline constexpr int BtnExportCsv = 1122;     // "Export CSV..."
inline constexpr int LabelPlotWindow = 1123;  // "Window", naming the combo
// "CN1" to "CN4": whether the connector's lane is drawn.
inline constexpr int CheckLaneCn1 = 1124;
inline constexpr int CheckLaneCn2 = 1125;
inline constexpr int CheckLaneCn3 = 1126;
inline constexpr int CheckLaneCn4 = 1127;

}  // namespace vorn::monitor_ids
