#pragma once

#include <array>

#include "app/FrameLogIds.h"
#include "app/MainWindowTemplate.h"
#include "seams/IControls.h"

// The frame log window "Frame log", the tool's own window: every frame sent and received, the
// newest last, in the row type of the main window's template, with the pause, the filter, the
// save and what the log holds under the list. The logic reads the window's size and place and
// its texts from here.
namespace vorn::frame_log_template {

using main_template::Control;

inline constexpr const char* Caption = "Frame log";
inline constexpr const char* Font = "Arial";
inline constexpr int FontSize = 9;

// Beside the main window, right of it.
inline constexpr int OffsetFromRight = 8;
inline constexpr int Width = 820;
inline constexpr int Height = 420;

inline constexpr const char* Columns =
    "Time (s)  sent or recv  the frame in words  |  its hex  |  the gap before each byte sent (ms)";
inline constexpr const char* PauseCaption = "Pause";
inline constexpr const char* ResumeCaption = "Resume";
inline constexpr const char* LogFilter = "Frame log (*.log) | *.log|";
inline constexpr const char* LogExtension = ".log";
inline constexpr const char* LogSaveFailed = "Frame log save Fail!!";

inline constexpr auto Controls = std::to_array<Control>({
    {frame_log_ids::LabelColumns, main_template::Kind::Label, Columns, {10, 8, 800, 18}, "Columns"},
    main_template::List(frame_log_ids::ListFrames, "Frames", {10, 28, 800, 346}),
    main_template::Button(frame_log_ids::BtnPause, PauseCaption, {10, 382, 90, 28}),
    main_template::Button(frame_log_ids::BtnSave, "Save...", {108, 382, 90, 28}),
    main_template::Check(frame_log_ids::CheckHidePolling, "Hide idle polls and position reports",
                         {212, 382, 260, 28}),
    {frame_log_ids::LabelHeld, main_template::Kind::Label, "", {480, 382, 230, 28}, "Kept"},
    main_template::Button(frame_log_ids::BtnClose, "Close", {720, 382, 90, 28}),
});

}  // namespace vorn::frame_log_template
