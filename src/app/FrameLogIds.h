#pragma once

// Control identifiers of the frame log window, the tool's own window.
namespace vorn::frame_log_ids {

inline constexpr int LabelColumns = 1110;  // what each line holds
inline constexpr int ListFrames = 1111;    // one line per frame, the newest last
inline constexpr int BtnClose = 1112;      // "Close"

}  // namespace vorn::frame_log_ids
