#pragma once

#include <array>
#include <span>

#include "app/MainWindowIds.h"
#include "config/InterpolationTable.h"
#include "seams/IControls.h"

// Template 102, the main window "VORN": every control with its identifier, kind, place in client
// pixels, caption and items. The Qt builder creates the window from it; the logic reads the
// places of the left column (the picture-set loader) and the items of the combo boxes from it.
namespace vorn::main_template {

using Kind = ControlKind;

struct Control {
    int id = 0;  // 0: a label the logic never addresses
    Kind kind = Kind::Label;
    // Buttons, check boxes and labels: the caption, which is also what a screen reader reads.
    const char* caption = "";
    Rect where;
    // What a screen reader reads for a control without a caption and without a label naming
    // it; for a label, what it reads while the label shows no text.
    const char* name = "";
    // Labels: the control that stands beside the label and is read under its text.
    int names = 0;
    std::span<const char* const> items = {};  // combo boxes
    bool wraps = false;                       // labels: a text longer than a line wraps
};

inline constexpr std::array<const char*, 4> ConnectorItems{"CN01", "CN02", "CN03", "CN04"};

// The rows by kind, as the tables below use them.
constexpr Control Button(int id, const char* caption, Rect where) {
    return {id, Kind::PushButton, caption, where};
}
constexpr Control PictureButton(int id, const char* caption, Rect where) {
    return {id, Kind::PictureButton, caption, where};
}
constexpr Control Check(int id, const char* caption, Rect where) {
    return {id, Kind::CheckBox, caption, where};
}
constexpr Control Label(int id, const char* caption, Rect where, int names = 0) {
    return {id, Kind::Label, caption, where, "", names};
}
// A label whose text is several lines long in a narrow column, read as `name` while empty.
constexpr Control WrappedLabel(int id, const char* name, Rect where) {
    Control c{id, Kind::Label, "", where, name};
    c.wraps = true;
    return c;
}
constexpr Control Picture(int id, const char* name, Rect where) {
    return {id, Kind::Picture, "", where, name};
}
constexpr Control Combo(int id, const char* name, std::span<const char* const> items, Rect where) {
    return {id, Kind::ComboBox, "", where, name, 0, items};
}
constexpr Control Edit(int id, const char* name, Rect where) {
    return {id, Kind::Edit, "", where, name};
}
constexpr Control List(int id, const char* name, Rect where) {
    return {id, Kind::List, "", where, name};
}
constexpr Control ProgressBar(int id, const char* name, Rect where) {
    return {id, Kind::Progress, "", where, name};
}

// Panel columns: the connector panels fill 222..440, the full panel adds 440..580.
constexpr int kPanelX = 230;
constexpr int kPanelW = 202;
constexpr int kRightX = 448;
constexpr int kRightW = 124;
constexpr int kOutX = 592;  // beyond the widest layout
constexpr int kRow = 24;

// The left column: picture buttons and indicators in their places, the unit badge, the
// transfer progress. CN2's blank stands in CN2's place and is created after it, above it.
inline constexpr auto LeftColumn = std::to_array<Control>({
    PictureButton(main_ids::BtnLogo, "LOGO", {17, 18, 116, 41}),
    PictureButton(main_ids::BtnMonitor, "MTR", {16, 69, 180, 22}),
    PictureButton(main_ids::BtnCom, "COM", {121, 90, 69, 61}),
    Picture(main_ids::PicLink, "Link indicator", {20, 100, 55, 26}),
    Picture(main_ids::PicStateCn4, "CN4 state", {51, 153, 55, 26}),
    Picture(main_ids::PicStateCn2, "CN2 state", {134, 153, 55, 26}),
    Picture(main_ids::PicStateCn3, "CN3 state", {51, 179, 55, 26}),
    Picture(main_ids::PicStateCn1, "CN1 state", {135, 179, 55, 26}),
    PictureButton(main_ids::BtnCn4, "CN4", {18, 216, 85, 124}),
    PictureButton(main_ids::BtnCn2, "CN2", {102, 215, 85, 124}),
    Picture(main_ids::PicCn2Blank, "CN2 unused", {102, 215, 85, 124}),
    PictureButton(main_ids::BtnCn3, "CN3", {16, 344, 85, 124}),
    PictureButton(main_ids::BtnCn1, "CN1", {101, 344, 85, 124}),
    PictureButton(main_ids::BtnSave, "SAVE", {20, 480, 36, 32}),
    PictureButton(main_ids::BtnOpen, "OPEN", {60, 480, 36, 32}),
    PictureButton(main_ids::BtnHide, "HIDE", {110, 480, 76, 32}),
    // Under SAVE and OPEN, in every mode; the transfer's bar and label make room below it.
    Button(main_ids::BtnCompareFile, "Compare", {20, 515, 76, 20}),
    // Beside it the versions of the title, which the compact window's title bar cuts short.
    {main_ids::LabelVersions, Kind::Label, "", {100, 515, 118, 20}, "Unit versions"},
    // The unit badge beside the logo: which presentation the unit uses, in every mode.
    Picture(main_ids::PicUnitBadge, "Unit type", {138, 30, 78, 20}),
    ProgressBar(main_ids::Progress, "Progress", {16, 538, 190, 10}),
    {main_ids::StatusLabel, Kind::Label, "", {16, 548, 190, 16}, "Transfer status"},
});

// Where CN2's button goes on units that offer no position on CN2.
inline constexpr Rect OutOfView{800, 800, 85, 124};

// Everything right of the left column: the COM panel up to 310, the connector panels up to 440,
// the full panel's controls and the raw register tool up to 580, and the service controls beyond
// 580, out of view as the template has them.
inline constexpr auto Panels = std::to_array<Control>({
    // COM panel.
    Picture(main_ids::PicComHeader, "COM panel", {226, 8, 80, 34}),
    Combo(main_ids::ComboPort, "COM port", {}, {226, 50, 80, kRow}),
    Button(main_ids::BtnConnect, "Connect", {226, 82, 80, 28}),
    Button(main_ids::BtnFrameLog, "Frame log", {226, 116, 80, 24}),
    // The reason a port could not be opened, as the link indicator's tooltip says it.
    WrappedLabel(main_ids::LabelLinkReason, "Why the port could not be opened",
                 {226, 150, 80, 220}),

    // Connector panels, one column of settings from the signal type down.
    Picture(main_ids::PicPanelHeader, "Connector picture", {kPanelX, 6, kPanelW, 34}),
    Picture(main_ids::PicPanel, "Panel picture", {kPanelX, 6, kPanelW, 34}),
    Label(main_ids::LabelType, "Signal Type && Direction", {kPanelX, 44, kPanelW, 16}),
    Button(main_ids::BtnType, "Pulse type  && Reverse", {kPanelX, 60, kPanelW, kRow}),
    Label(main_ids::LabelDecimation, "Decimation", {kPanelX, 88, kPanelW, 16}),
    Button(main_ids::BtnRatio, "Num. / Den.", {kPanelX, 104, kPanelW, kRow}),
    Check(main_ids::CheckWindowRange, "Window Range", {kPanelX, 132, kPanelW, 18}),
    Button(main_ids::BtnWindow, "Min. ~ Max.", {kPanelX, 150, kPanelW, kRow}),
    Label(main_ids::LabelPulse, "Pulse Configration", {kPanelX, 178, kPanelW, 16}),
    Button(main_ids::BtnPulse, ",", {kPanelX, 194, kPanelW, kRow}),
    Label(main_ids::LabelHome, "Ext. Home Method", {kPanelX, 222, kPanelW, 16}),
    Button(main_ids::BtnHome, "Home Method", {kPanelX, 238, kPanelW, kRow}),
    Label(main_ids::LabelRotary, "Rotary motor setting", {kPanelX, 266, kPanelW, 16}),
    Button(main_ids::BtnPulsesPerRev, "pulse per revol", {kPanelX, 282, kPanelW, kRow}),
    Check(main_ids::CheckCompensation, "Compensation", {kPanelX, 312, kPanelW, 18}),
    Button(main_ids::BtnOpenTable, "Open Compensation Table", {kPanelX, 334, kPanelW, kRow}),
    Button(main_ids::BtnConvertRtl, "Convert RTL to Table", {kPanelX, 360, kPanelW, kRow}),
    // The table preview beside the download: a look at the table before it goes to the unit.
    Button(main_ids::BtnDownloadTable, "Download Table", {kPanelX, 386, kPanelW - 104, kRow}),
    Button(main_ids::BtnTablePreview, "Table preview", {kPanelX + kPanelW - 102, 386, 102, kRow}),
    Button(main_ids::BtnClearTable, "Clear Compensation Table", {kPanelX, 412, kPanelW, kRow}),
    Button(main_ids::BtnSaveTableMem, "Save data from table mem.", {kPanelX, 438, kPanelW, kRow}),
    Button(main_ids::BtnWriteToMem, "Write to MEM", {kPanelX, 464, kPanelW, kRow}),
    Button(main_ids::BtnCountClear, "Count Clear", {kPanelX, 494, kPanelW, kRow}),

    // Full panel: connector choice, unit configuration, results, raw registers.
    Combo(main_ids::ComboConnector, "Connector", ConnectorItems, {kRightX, 6, kRightW, kRow}),
    Label(main_ids::LabelPitch, "Scale pitch (um)", {kRightX, 34, kRightW, 16},
          main_ids::EditPitch),
    Edit(main_ids::EditPitch, "", {kRightX, 50, kRightW, 22}),
    Label(main_ids::LabelInterpolation, "Interpolation", {kRightX, 76, kRightW, 16},
          main_ids::ComboInterpolation),
    Combo(main_ids::ComboInterpolation, "", InterpolationItems, {kRightX, 92, kRightW, kRow}),
    Label(main_ids::LabelMinEdge, "Min. edge", {kRightX, 120, kRightW, 16}, main_ids::ComboMinEdge),
    Combo(main_ids::ComboMinEdge, "", MinimumEdgeItems, {kRightX, 136, kRightW, kRow}),
    Button(main_ids::BtnSetConfig, "Set Config.", {kRightX, 164, kRightW, kRow}),
    Button(main_ids::BtnVersion, "Version", {kRightX, 194, kRightW, kRow}),
    List(main_ids::ListResults, "Results", {kRightX, 222, kRightW, 140}),
    // The raw register tool is never hidden; the full width brings it into view.
    Label(0, "Address (hex)", {kRightX, 368, kRightW, 16}, main_ids::EditAddress),
    Edit(main_ids::EditAddress, "", {kRightX, 384, kRightW, 22}),
    Label(0, "Value (hex)", {kRightX, 410, kRightW, 16}, main_ids::EditValue),
    Edit(main_ids::EditValue, "", {kRightX, 426, kRightW, 22}),
    Button(main_ids::BtnRead, "READ", {kRightX, 454, 61, kRow}),
    Button(main_ids::BtnWrite, "WRITE", {kRightX + 63, 454, 61, kRow}),
    Button(main_ids::BtnClear, "CLEAR", {kRightX, 480, kRightW, kRow}),

    // Service controls of the template, out of view beyond the widest layout.
    Button(main_ids::BtnTestParam, "Test btn1", {kOutX, 10, 100, kRow}),
    Button(main_ids::BtnTest2Idle, "Test btn2", {kOutX, 40, 100, kRow}),
    Button(main_ids::BtnTest1, "Test1", {kOutX, 70, 100, kRow}),
    Button(main_ids::BtnTest2, "Test2", {kOutX, 100, 100, kRow}),
    Button(main_ids::BtnFirmware, "Firmware ver.", {kOutX, 130, 100, kRow}),
    Edit(main_ids::EditSpare1, "Spare field 1", {kOutX, 160, 100, 22}),
    Edit(main_ids::EditSpare2, "Spare field 2", {kOutX, 190, 100, 22}),
});

// The template row of a left column control; a control outside the left column has none.
constexpr const Control* InLeftColumn(int id) {
    for (const Control& c : LeftColumn) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

}  // namespace vorn::main_template
