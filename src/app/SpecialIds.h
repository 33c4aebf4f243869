#pragma once

// Control identifiers of the special setting wizard (template 191).
namespace vorn::special_ids {

inline constexpr int ComboUse = 1018;  // the use of the unit
inline constexpr int BtnCancel = 1038;
inline constexpr int BtnTest = 1068;      // "TEST": does nothing
inline constexpr int BtnPrevStep = 1069;  // "Prev. step": does nothing
inline constexpr int BtnRestart = 1070;   // "Restart": does nothing
inline constexpr int BtnNextStep = 1071;
inline constexpr int LabelCn4 = 1072;
inline constexpr int LabelCn3 = 1073;
inline constexpr int LabelCn2 = 1074;
inline constexpr int LabelUse = 1075;
inline constexpr int ComboCn4 = 1076;  // signal type of CN4
inline constexpr int ComboCn3 = 1077;
inline constexpr int ComboCn2 = 1078;
inline constexpr int ListMessages = 1079;  // shown, never filled
inline constexpr int LabelSignal = 1080;

}  // namespace vorn::special_ids
