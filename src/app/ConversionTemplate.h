#pragma once

#include <array>

#include "app/ConversionIds.h"
#include "app/MainWindowTemplate.h"
#include "seams/IControls.h"

// Template 189, the conversion window "External file convert": its three steps with their
// controls, in the row type of the main window's template. The logic reads the window's size and
// place from here.
namespace vorn::conversion_template {

using main_template::Control;

inline constexpr const char* Caption = "External file convert";
inline constexpr const char* Font = "Arial";
inline constexpr int FontSize = 9;

// Placed with its left edge 20 pixels left of the main window's right edge and its top 260
// pixels below the main window's top.
inline constexpr int OffsetFromRight = -20;
inline constexpr int OffsetY = 260;
inline constexpr int Width = 328;
inline constexpr int Height = 260;

// The file label as the template has it until a file is read.
inline constexpr const char* FileLabelInitial = "Static";

inline constexpr auto Controls = std::to_array<Control>({
    main_template::Label(0, "Step1", {10, 6, 308, 16}),
    main_template::Label(conversion_ids::LabelOffset, "Offset (counts)", {18, 28, 96, 22},
                         conversion_ids::EditOffset),
    main_template::Edit(conversion_ids::EditOffset, "", {116, 28, 86, 22}),
    main_template::Button(conversion_ids::BtnGetCurrentCount, "Get Current count",
                          {208, 27, 110, 24}),

    main_template::Label(0, "Step2", {10, 64, 308, 16}),
    main_template::Button(conversion_ids::BtnOpenRtl, "Open RTL && Set table", {18, 84, 160, 26}),
    {conversion_ids::LabelFile,
     main_template::Kind::Label,
     FileLabelInitial,
     {18, 114, 300, 18},
     "File"},

    main_template::Label(0, "Step3", {10, 144, 308, 16}),
    main_template::Button(conversion_ids::BtnMakeFile, "Make file", {18, 164, 140, 26}),
    main_template::Button(conversion_ids::BtnDownload, "Download table", {178, 164, 140, 26}),

    main_template::Button(conversion_ids::BtnClose, "Close Window", {208, 222, 110, 28}),
});

}  // namespace vorn::conversion_template
