#pragma once

#include <array>

#include "app/MainWindowTemplate.h"
#include "app/MonitorIds.h"
#include "app/PlotWindows.h"
#include "seams/IControls.h"

// The monitor window's size and the rows of its position plot. The counts, "Comp.x" and their
// buttons keep their 317 x 337 on the left as the skin draws them; the plot takes the part to
// the right of them: over the chart a check box per connector's lane, which is also the lines'
// legend, and under it the window combo, the pause and the export, in the row type of the main
// window's template. The logic places the window by this size, the skin builds it.
namespace vorn::monitor_template {

using main_template::Control;

// The counts' part, as it always was.
inline constexpr int CountsWidth = 317;
inline constexpr int Width = 900;
inline constexpr int Height = 337;
inline constexpr Rect Chart{CountsWidth, 24, Width - CountsWidth, 262};

inline constexpr const char* PauseCaption = "Pause";
inline constexpr const char* ResumeCaption = "Resume";
inline constexpr const char* CsvFilter = "Position counts (*.csv) | *.csv|";
inline constexpr const char* CsvExtension = ".csv";
inline constexpr const char* CsvSaveFailed = "Position CSV save Fail!!";
inline constexpr const char* TimeAxisTitle = "Seconds before the newest report";

// The lanes' check boxes, CN1 to CN4.
inline constexpr std::array<int, 4> LaneChecks{monitor_ids::CheckLaneCn1, monitor_ids::CheckLaneCn2,
                                               monitor_ids::CheckLaneCn3,
                                               monitor_ids::CheckLaneCn4};

inline constexpr auto PlotControls = std::to_array<Control>({
    main_template::Label(monitor_ids::LabelPlotWindow, "Window", {CountsWidth + 12, 292, 72, 32},
                         monitor_ids::ComboPlotWindow),
    main_template::Combo(monitor_ids::ComboPlotWindow, "Plot window", plot_windows::Items,
                         {CountsWidth + 86, 294, 100, 28}),
    main_template::Button(monitor_ids::BtnPlotPause, PauseCaption,
                          {CountsWidth + 206, 290, 120, 32}),
    main_template::Button(monitor_ids::BtnExportCsv, "Export CSV...",
                          {CountsWidth + 410, 290, 160, 32}),
    main_template::Check(monitor_ids::CheckLaneCn1, "CN1", {CountsWidth + 12, 2, 72, 20}),
    main_template::Check(monitor_ids::CheckLaneCn2, "CN2", {CountsWidth + 92, 2, 72, 20}),
    main_template::Check(monitor_ids::CheckLaneCn3, "CN3", {CountsWidth + 172, 2, 72, 20}),
    main_template::Check(monitor_ids::CheckLaneCn4, "CN4", {CountsWidth + 252, 2, 72, 20}),
});

}  // namespace vorn::monitor_template
