#pragma once

// Control identifiers of the Parameter Setup dialog (template 171).
namespace vorn::param_ids {

inline constexpr int EditLeft = 1033;
inline constexpr int LabelLeft = 1034;
inline constexpr int EditRight = 1035;
inline constexpr int LabelRight = 1036;
inline constexpr int LabelSeparator = 1037;
inline constexpr int BtnCancel = 1038;
inline constexpr int BtnSetParameter = 1039;
inline constexpr int Message = 1040;
inline constexpr int LabelDistance = 1041;    // "Comp. Distance"
inline constexpr int ComboSignalType = 1042;  // "0.TTL A/B", "1.TTL U/D", "2.TTL P/D"
inline constexpr int ComboDirection = 1043;   // "Reverse", "Do not Reverse"
inline constexpr int ComboCompInterp = 1044;  // "0. x1" .. "3. x8"
inline constexpr int ComboHomeMethod = 1045;
inline constexpr int ComboFrequency = 1046;   // "0. 15MHz" .. "7. 3.3MHz"
inline constexpr int ComboUpdateMode = 1047;  // "Update Now", "Update at origin"
inline constexpr int ComboDistance = 1048;    // "0. 2^13" .. "3. 2^17"
inline constexpr int EditDivisionOffset = 1063;
inline constexpr int LabelDivisionOffset = 1064;  // "Division offset"

}  // namespace vorn::param_ids
