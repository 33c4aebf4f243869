#pragma once

// Control identifiers of the main window (template 102, caption "VORN").
namespace vorn::main_ids {

// Left column: picture buttons and indicators.
inline constexpr int BtnMonitor = 1001;  // "MTR"
inline constexpr int BtnLogo = 1002;     // "LOGO"
inline constexpr int BtnCn3 = 1003;      // "CN3"
inline constexpr int BtnCn4 = 1004;      // "CN4"
inline constexpr int BtnCn1 = 1005;      // "CN1"
inline constexpr int BtnCn2 = 1006;      // "CN2"
inline constexpr int BtnOpen = 1007;     // "OPEN"
inline constexpr int BtnSave = 1008;     // "SAVE"
inline constexpr int BtnHide = 1009;     // "HIDE"
inline constexpr int BtnCom = 1010;      // "COM"
inline constexpr int PicLink = 1011;     // link indicator
inline constexpr int PicStateCn1 = 1012;
inline constexpr int PicStateCn2 = 1013;
inline constexpr int PicStateCn3 = 1014;
inline constexpr int PicStateCn4 = 1015;
// The state picture of connector 1..4.
constexpr int PicStateOf(int connector) {
    return PicStateCn1 + connector - 1;
}
inline constexpr int PicCn2Blank = 1044;  // stands in for CN2 on resolution units
// The tool's own button under SAVE and OPEN: a configuration file compared with the unit's,
// nothing downloaded.
inline constexpr int BtnCompareFile = 1086;  // "Compare"

// Transfers.
inline constexpr int Progress = 1016;
inline constexpr int StatusLabel = 1081;

// COM panel.
inline constexpr int ComboPort = 1018;
inline constexpr int BtnConnect = 1019;
inline constexpr int PicComHeader = 1046;
// The tool's own button under Connect: the frame log window.
inline constexpr int BtnFrameLog = 1087;      // "Frame log"
inline constexpr int LabelLinkReason = 1088;  // why the port could not be opened
inline constexpr int LabelVersions = 1089;    // the title's versions, readable when compact

// Channel panel.
inline constexpr int BtnTestParam = 1017;    // "Test btn1": compensation entry
inline constexpr int BtnType = 1030;         // "Pulse type  && Reverse"
inline constexpr int BtnRatio = 1031;        // "Num. / Den."
inline constexpr int BtnWindow = 1034;       // "Min. ~ Max."
inline constexpr int BtnPulse = 1036;        // ","
inline constexpr int ComboConnector = 1037;  // "CN01".."CN04"
inline constexpr int ComboInterpolation = 1038;
inline constexpr int LabelDecimation = 1039;  // "Decimation"
inline constexpr int CheckWindowRange = 1040;
inline constexpr int LabelPulse = 1041;  // "Pulse Configration"
inline constexpr int PicUnitBadge = 1042;
inline constexpr int LabelType = 1043;  // "Signal Type && Direction"
inline constexpr int PicPanelHeader = 1045;
inline constexpr int ComboMinEdge = 1047;
inline constexpr int CheckCompensation = 1048;
inline constexpr int LabelInterpolation = 1050;  // "Interpolation"
inline constexpr int LabelMinEdge = 1051;        // "Min. edge"
inline constexpr int BtnSetConfig = 1052;        // "Set Config."
inline constexpr int PicPanel = 1053;
inline constexpr int EditPitch = 1054;
inline constexpr int LabelPitch = 1055;       // "Scale pitch (um)" / "Resolution (nm)"
inline constexpr int LabelHome = 1058;        // "Ext. Home Method"
inline constexpr int LabelRotary = 1059;      // "Rotary motor setting"
inline constexpr int BtnHome = 1066;          // "Home Method"
inline constexpr int BtnPulsesPerRev = 1067;  // "pulse per revol"

// Compensation table buttons.
inline constexpr int BtnOpenTable = 1020;      // "Open Compensation Table"
inline constexpr int BtnDownloadTable = 1022;  // "Download Table"
inline constexpr int BtnWriteToMem = 1025;     // "Write to MEM"
inline constexpr int BtnConvertRtl = 1049;     // "Convert RTL to Table"
inline constexpr int BtnClearTable = 1056;     // "Clear Compensation Table"
inline constexpr int BtnSaveTableMem = 1060;   // "Save data from table mem."
// "Comp Open SP": the byte list load without its questions. Hidden and never shown, so the
// built window leaves it out; only a command reaches it.
inline constexpr int BtnCompOpenSp = 1061;
// The tool's own button beside "Download Table": the working table drawn in a window of its own.
inline constexpr int BtnTablePreview = 1085;  // "Table preview"

// Raw register tool and device information.
inline constexpr int EditAddress = 1021;
inline constexpr int EditValue = 1023;
inline constexpr int BtnTest2Idle = 1024;  // "Test btn2": does nothing
inline constexpr int ListResults = 1026;
inline constexpr int BtnRead = 1027;   // "READ"
inline constexpr int BtnWrite = 1028;  // "WRITE"
inline constexpr int BtnClear = 1029;  // "CLEAR"
inline constexpr int EditSpare1 = 1032;
inline constexpr int EditSpare2 = 1033;
inline constexpr int BtnCountClear = 1035;  // "Count Clear"
inline constexpr int BtnVersion = 1057;     // "Version"
inline constexpr int BtnTest1 = 1082;
inline constexpr int BtnTest2 = 1083;
inline constexpr int BtnFirmware = 1084;  // "Firmware ver."

// The About entry of the window's menu.
inline constexpr int CmdAbout = 16;

}  // namespace vorn::main_ids
