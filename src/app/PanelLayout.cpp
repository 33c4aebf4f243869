/*
 * Switches the main window between its panels by turning the visibility of fixed groups of
 * controls on and off. One list holds everything to hide, the others what a panel reveals, with
 * extra groups for units in the scale pitch presentation. HideAllPanels has to run before
 * ShowPanel, which hides nothing itself, or the previous panel's controls stay beside the new
 * ones. Both go through m_controls without a null check, so Attach must come first.
 */
#include "app/PanelLayout.h"

#include <initializer_list>

#include "app/Appearance.h"
#include "app/MainWindowIds.h"

namespace vorn {
namespace {

using namespace main_ids;

// Has to contain every id of the panel lists below: one left out would stay visible after its
// panel is left. StatusLabel stands here but in no panel list, so ShowPanel does not bring it
// back.
constexpr std::initializer_list<int> kAllPanelControls{
    StatusLabel,     ComboPort,         BtnConnect,         BtnType,          LabelType,
    BtnRatio,        LabelDecimation,   BtnWindow,          CheckWindowRange, BtnPulse,
    LabelPulse,      CheckCompensation, BtnOpenTable,       BtnDownloadTable, BtnWriteToMem,
    BtnClearTable,   BtnConvertRtl,     BtnCountClear,      PicPanelHeader,   PicComHeader,
    ComboConnector,  BtnSetConfig,      LabelInterpolation, LabelMinEdge,     ComboInterpolation,
    ComboMinEdge,    PicPanel,          ListResults,        LabelPitch,       EditPitch,
    BtnVersion,      BtnHome,           LabelHome,          BtnPulsesPerRev,  LabelRotary,
    BtnSaveTableMem, BtnTablePreview,   BtnFrameLog,        LabelLinkReason};

constexpr std::initializer_list<int> kCn1Panel{
    BtnOpenTable,    BtnDownloadTable, BtnWriteToMem,   CheckCompensation,
    BtnClearTable,   BtnConvertRtl,    BtnCountClear,   PicPanel,
    BtnType,         LabelType,        BtnHome,         LabelHome,
    BtnPulsesPerRev, LabelRotary,      BtnSaveTableMem, BtnTablePreview};

constexpr std::initializer_list<int> kCn2Panel{
    BtnType,  LabelType,  BtnRatio,      LabelDecimation, BtnWindow, CheckWindowRange,
    BtnPulse, LabelPulse, BtnWriteToMem, BtnCountClear,   PicPanel};
// Added to kCn2Panel's 11 controls, these 11 make 22: all 16 of CN1's panel plus the ratio, window
// and pulse controls with their labels and check box.
constexpr std::initializer_list<int> kCn2ScalePitchExtras{
    CheckCompensation, BtnClearTable,   BtnConvertRtl, BtnOpenTable,    BtnDownloadTable, BtnHome,
    LabelHome,         BtnPulsesPerRev, LabelRotary,   BtnSaveTableMem, BtnTablePreview};

// Shared by connectors 3 and 4. It shows PicPanelHeader where the lists for connectors 1 and 2
// show PicPanel.
constexpr std::initializer_list<int> kOutputPanel{
    BtnWriteToMem,    BtnType,  LabelType,  BtnRatio,      LabelDecimation, BtnWindow,
    CheckWindowRange, BtnPulse, LabelPulse, BtnCountClear, PicPanelHeader};

constexpr std::initializer_list<int> kFullPanel{
    BtnClearTable, BtnConvertRtl,     BtnType,       LabelType,      BtnRatio,     LabelDecimation,
    BtnWindow,     CheckWindowRange,  BtnPulse,      LabelPulse,     BtnOpenTable, BtnDownloadTable,
    BtnWriteToMem, CheckCompensation, BtnCountClear, ComboConnector, BtnSetConfig, BtnTablePreview};
constexpr std::initializer_list<int> kFullScalePitchExtras{LabelInterpolation, LabelMinEdge,
                                                           ComboInterpolation, ComboMinEdge};
constexpr std::initializer_list<int> kFullTail{PicPanel,    ListResults, LabelPitch,
                                               EditPitch,   BtnVersion,  BtnPulsesPerRev,
                                               LabelRotary, BtnHome,     LabelHome};

constexpr std::initializer_list<int> kComPanel{ComboPort, BtnConnect, PicComHeader, BtnFrameLog,
                                               LabelLinkReason};

// Usable only on units with the compensation table functions.
constexpr std::initializer_list<int> kTableControls{CheckCompensation, BtnClearTable, BtnConvertRtl,
                                                    BtnOpenTable, BtnDownloadTable};

}  // namespace

void PanelLayout::HideAllPanels() {
    for (int id : kAllPanelControls) m_controls->setShown(id, false);
}

// A number without a case reveals nothing, yet the table controls are still enabled or disabled
// for the model.
void PanelLayout::ShowPanel(int panel, const ChannelModel& model) {
    const auto show = [this](std::initializer_list<int> ids) {
        for (int id : ids) m_controls->setShown(id, true);
    };
    const bool scalePitch = !model.resolutionPresentation();
    switch (panel) {
        case 1:
            show(kCn1Panel);
            break;
        case 2:
            show(kCn2Panel);
            if (scalePitch) show(kCn2ScalePitchExtras);
            break;
        case 3:
        case 4:
            show(kOutputPanel);
            break;
        case FullPanel:
            // Set before kFullTail reveals PicPanel, so the control does not appear with an
            // earlier picture. Cases 1 and 2 reveal the same control without setting its picture
            // here.
            m_controls->setPicture(PicPanel, m_appearance.Picture("header_full"));
            show(kFullPanel);
            if (scalePitch) show(kFullScalePitchExtras);
            show(kFullTail);
            break;
        case ComPanel:
            show(kComPanel);
            break;
        default:
            break;
    }
    // Runs for every panel, since enabling is separate from visibility: a table control that is
    // hidden now already has the right state when a later panel reveals it.
    for (int id : kTableControls) m_controls->setEnabled(id, model.tablesAvailable());
}

}  // namespace vorn
