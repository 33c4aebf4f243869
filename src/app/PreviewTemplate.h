#pragma once

#include <array>

#include "app/MainWindowTemplate.h"
#include "app/PreviewIds.h"
#include "seams/IControls.h"

// The table preview window "Table preview": the chart of the working table over the whole window
// but a strip at the bottom with three lines of text and "Close Window", in the row type of the
// main window's template. The chart itself is the skin's; the logic hands it the series.
namespace vorn::preview_template {

using main_template::Control;

inline constexpr const char* Caption = "Table preview";
inline constexpr const char* Font = "Arial";
inline constexpr int FontSize = 9;

// Beside the monitor and the conversion window, which take the 308 pixels from 20 left of the
// main window's right edge: its left edge 316 pixels right of that edge, its top the main
// window's.
inline constexpr int OffsetFromRight = 316;
inline constexpr int Width = 640;
inline constexpr int Height = 460;
inline constexpr Rect Chart{0, 0, Width, 384};

inline constexpr auto Controls = std::to_array<Control>({
    {preview_ids::LabelScale, main_template::Kind::Label, "", {12, 388, 490, 20}, "Scale"},
    {preview_ids::LabelPoints, main_template::Kind::Label, "", {12, 408, 490, 20}, "Point list"},
    {preview_ids::LabelRange, main_template::Kind::Label, "", {12, 428, 490, 20}, "Entries"},
    main_template::Button(preview_ids::BtnClose, "Close Window", {518, 416, 110, 28}),
});

}  // namespace vorn::preview_template
