#pragma once

#include <array>

#include "app/CompareIds.h"
#include "app/MainWindowTemplate.h"
#include "files/ConfigurationTexts.h"
#include "seams/IControls.h"

// The compare window "Compare configuration", the tool's own window: what a configuration
// (an opened file, the special setting's result) changes in the unit's current configuration,
// one line per setting, in the row type of the main window's template. The logic reads the
// window's size and place and its texts from here.
namespace vorn::compare_template {

using main_template::Control;

inline constexpr const char* Caption = "Compare configuration";
inline constexpr const char* Font = "Arial";
inline constexpr int FontSize = 9;

// Over the main window, a little right of its left column and below its top.
inline constexpr int OffsetX = 40;
inline constexpr int OffsetY = 60;
inline constexpr int Width = 660;
inline constexpr int Height = 360;

// Before a download: the operator goes on with "Download" or stops with "Cancel". The texts
// are the compare's own, which the command line prints as well.
inline constexpr const char* DownloadChanges = config_text::DownloadChanges.data();
inline constexpr const char* DownloadChangesNothing = config_text::DownloadChangesNothing.data();
inline constexpr const char* DownloadButton = "Download";
// A look at a file alone: "Close" is the only way on.
inline constexpr const char* FileDiffers = config_text::FileDiffers.data();
inline constexpr const char* FileDiffersInNothing = config_text::FileDiffersInNothing.data();
inline constexpr const char* CloseButton = "Close";

// The column heads over the lines.
inline constexpr const char* ConnectorColumn = config_text::ConnectorColumn.data();
inline constexpr const char* SettingColumn = config_text::SettingColumn.data();
inline constexpr const char* CurrentColumn = config_text::CurrentColumn.data();
inline constexpr const char* DownloadedColumn = config_text::DownloadedColumn.data();
inline constexpr const char* FileColumn = config_text::FileColumn.data();

// The list and its heads share a fixed-pitch font, so the columns line up; the heads start where
// the list's text does, inside its frame.
inline constexpr int ListX = 10;
inline constexpr int ListTextInset = 4;

inline constexpr auto Controls = std::to_array<Control>({
    {compare_ids::LabelSummary, main_template::Kind::Label, "", {ListX, 8, 640, 20}, "Summary"},
    {compare_ids::LabelColumns,
     main_template::Kind::Label,
     "",
     {ListX + ListTextInset, 32, 636, 18},
     "Columns"},
    main_template::List(compare_ids::ListChanges, "Changed settings", {ListX, 52, 640, 258}),
    main_template::Button(compare_ids::BtnOk, DownloadButton, {460, 320, 90, 28}),
    main_template::Button(compare_ids::BtnCancel, "Cancel", {560, 320, 90, 28}),
});

}  // namespace vorn::compare_template
