#pragma once

// Control identifiers of the frame log window, the tool's own window.
namespace vorn::frame_log_ids {

inline constexpr int LabelColumns = 1110;      // what each line holds
inline constexpr int ListFrames = 1111;        // one line per frame, the newest last
inline constexpr int BtnClose = 1112;          // "Close"
inline constexpr int BtnPause = 1113;          // "Pause", "Resume" while paused
inline constexpr int BtnSave = 1114;           // "Save...": every line the log holds, into a file
inline constexpr int CheckHidePolling = 1115;  // leaves the idle polls and position reports out
inline constexpr int LabelHeld = 1116;         // how much the log holds

}  // namespace vorn::frame_log_ids
