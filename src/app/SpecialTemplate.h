#pragma once

#include <array>

#include "app/MainWindowTemplate.h"
#include "app/SpecialIds.h"
#include "seams/IControls.h"

// Template 191, the special setting wizard "Special setting for User": every control with its
// identifier, kind, place in client pixels, caption and items, in the row type of the main
// window's template, so one builder makes both. The logic reads the window's sizes, the output
// rows and the signal codes from here.
namespace vorn::special_template {

using main_template::Control;

inline constexpr const char* Caption = "Special setting for User";
inline constexpr const char* Font = "Arial";
inline constexpr int FontSize = 9;

// The window: at the main window's left + 140 and top + 20; first only the use row in view,
// then, once the use is chosen, the whole template.
inline constexpr int OffsetX = 140;
inline constexpr int OffsetY = 20;
inline constexpr int Width = 450;
inline constexpr int UseRowHeight = 70;
inline constexpr int FullHeight = 500;

inline constexpr std::array<const char*, 4> UseItems{"0. 신호 변환&분기", "1. 트리거 출력",
                                                     "2. 위치 보정", "3. 트리거 출력 & 위치 보정"};
inline constexpr std::array<const char*, 3> SignalItems{"0. A/B", "1. U/D", "2. P/D"};
// The signal type code of each signal item, as the channel model and its texts use them.
inline constexpr std::array<int, 3> SignalCodes{0, 1, 3};

// The output connectors in the order the wizard takes them: one output is CN4, two add CN3,
// three add CN2.
struct OutputRow {
    int label;
    int combo;
    int connector;
};
inline constexpr std::array<OutputRow, 3> OutputRows{{
    {special_ids::LabelCn4, special_ids::ComboCn4, 4},
    {special_ids::LabelCn3, special_ids::ComboCn3, 3},
    {special_ids::LabelCn2, special_ids::ComboCn2, 2},
}};

inline constexpr int SignalRowY = 100;
inline constexpr int ButtonRowY = 452;

inline constexpr auto Controls = std::to_array<Control>({
    // The use row.
    main_template::Label(special_ids::LabelUse, "제품 사용 용도 :", {10, 12, 110, 22},
                         special_ids::ComboUse),
    main_template::Combo(special_ids::ComboUse, "", UseItems, {125, 10, 220, 24}),
    main_template::Button(special_ids::BtnCancel, "Cancel", {365, 9, 75, 26}),

    // The signal row: CN4, CN3, CN2 from left to right, each label over its box.
    main_template::Label(special_ids::LabelCn4, "CN4 ", {125, SignalRowY - 22, 100, 20},
                         special_ids::ComboCn4),
    main_template::Label(special_ids::LabelCn3, "CN3 ", {230, SignalRowY - 22, 100, 20},
                         special_ids::ComboCn3),
    main_template::Label(special_ids::LabelCn2, "CN2 ", {335, SignalRowY - 22, 100, 20},
                         special_ids::ComboCn2),
    main_template::Label(special_ids::LabelSignal,
                         "신호 방식 선택:", {10, SignalRowY + 2, 110, 22}),
    main_template::Combo(special_ids::ComboCn4, "", SignalItems, {125, SignalRowY, 100, 24}),
    main_template::Combo(special_ids::ComboCn3, "", SignalItems, {230, SignalRowY, 100, 24}),
    main_template::Combo(special_ids::ComboCn2, "", SignalItems, {335, SignalRowY, 100, 24}),

    main_template::List(special_ids::ListMessages, "Messages", {10, 140, 430, 300}),

    main_template::Button(special_ids::BtnTest, "TEST", {10, ButtonRowY, 100, 30}),
    main_template::Button(special_ids::BtnPrevStep, "Prev. step", {120, ButtonRowY, 100, 30}),
    main_template::Button(special_ids::BtnRestart, "Restart", {230, ButtonRowY, 100, 30}),
    main_template::Button(special_ids::BtnNextStep, "Next Step", {340, ButtonRowY, 100, 30}),
});

}  // namespace vorn::special_template
