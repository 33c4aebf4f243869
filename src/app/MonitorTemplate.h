#pragma once

#include <array>

#include "app/MainWindowTemplate.h"
#include "app/MonitorIds.h"
#include "app/PlotWindows.h"
#include "platform/IControls.h"

// The monitor window's size and the rows of its position plot. The counts, "Comp.x" and their
// buttons keep their 317 x 337 on the left as the skin draws them; the plot takes the part to
// the right of them: the chart over it, and under the chart the window combo, the pause and the
// export, in the row type of the main window's template. The logic places the window by this
// size, the skin builds it.
namespace vorn::monitor_template {

using main_template::Control;

// The counts' part, as it always was.
inline constexpr int CountsWidth = 317;
inline constexpr int Width = 900;
inline constexpr int Height = 337;
inline constexpr Rect Chart{CountsWidth, 0, Width - CountsWidth, 286};

inline constexpr const char* PauseCaption = "Pause";
inline constexpr const char* ResumeCaption = "Resume";
inline constexpr const char* CsvFilter = "Position counts (*.csv) | *.csv|";
inline constexpr const char* CsvExtension = ".csv";
inline constexpr const char* CsvSaveFailed = "Position CSV save Fail!!";

inline constexpr auto PlotControls = std::to_array<Control>({
    main_template::Label(monitor_ids::LabelPlotWindow, "Window", {CountsWidth + 12, 292, 72, 32},
                         monitor_ids::ComboPlotWindow),
    main_template::Combo(monitor_ids::ComboPlotWindow, "Plot window", plot_windows::Items,
                         {CountsWidth + 86, 294, 100, 28}),
    main_template::Button(monitor_ids::BtnPlotPause, PauseCaption,
                          {CountsWidth + 206, 290, 120, 32}),
    main_template::Button(monitor_ids::BtnExportCsv, "Export CSV...",
                          {CountsWidth + 410, 290, 160, 32}),
});

}  // namespace vorn::monitor_template
