#pragma once

#include "seams/IWindowLogic.h"

// Control identifiers of the compare window, the tool's own window.
namespace vorn::compare_ids {

inline constexpr int LabelSummary = 1100;  // what the list is, or that nothing changes
inline constexpr int LabelColumns = 1101;  // the list's column heads
inline constexpr int ListChanges = 1102;   // one line per setting that differs
// "Download" before a download, "Close" otherwise.
inline constexpr int BtnOk = kIdOk;
// "Cancel": the download stops here. The number of the tool's other Cancel buttons (Parameter
// Setup, the special setting wizard).
inline constexpr int BtnCancel = 1038;

}  // namespace vorn::compare_ids
