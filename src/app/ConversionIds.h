#pragma once

// Control identifiers of the conversion window (template 189, "External file convert").
namespace vorn::conversion_ids {

inline constexpr int BtnOpenRtl = 1007;          // "Open RTL && Set table"
inline constexpr int BtnMakeFile = 1008;         // "Make file"
inline constexpr int BtnClose = 1012;            // "Close Window"
inline constexpr int BtnGetCurrentCount = 1058;  // "Get Current count"
inline constexpr int LabelFile = 1062;           // the file read last, or "Open data error!"
inline constexpr int EditOffset = 1063;          // the offset in counts
inline constexpr int LabelOffset = 1064;         // "Offset (counts)"
inline constexpr int BtnDownload = 1065;         // "Download table"

}  // namespace vorn::conversion_ids
