#pragma once

#include <array>

#include "app/CompareIds.h"
#include "app/MainWindowTemplate.h"
#include "platform/IControls.h"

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

// Before a download: the operator goes on with "Download" or stops with "Cancel".
inline constexpr const char* DownloadChanges = "The download changes these settings of the unit:";
inline constexpr const char* DownloadChangesNothing =
    "The download changes no setting of the unit.";
inline constexpr const char* DownloadButton = "Download";
// A look at a file alone: "Close" is the only way on.
inline constexpr const char* FileDiffers = "The file differs from the unit in these settings:";
inline constexpr const char* FileDiffersInNothing =
    "The file holds the unit's configuration: no setting differs.";
inline constexpr const char* CloseButton = "Close";

// The column heads over the lines.
inline constexpr const char* ConnectorColumn = "Connector";
inline constexpr const char* SettingColumn = "Setting";
inline constexpr const char* CurrentColumn = "Current value";
inline constexpr const char* DownloadedColumn = "New value";
inline constexpr const char* FileColumn = "In the file";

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
