#pragma once

#include <cstdint>

#include "app/Appearance.h"
#include "app/CParamDlg.h"
#include "app/PanelLayout.h"
#include "config/ChannelModel.h"
#include "config/EntryKind.h"
#include "link/CdsSerial.h"
#include "protocol/Frames.h"
#include "protocol/PollCycle.h"
#include "protocol/RegisterWrites.h"
#include "seams/IControls.h"
#include "seams/IDialogs.h"
#include "seams/IWindowLogic.h"
#include "session/TransferState.h"

namespace vorn {

// The channel panel of the main window: connector selection, the status texts on the setting
// buttons, the Parameter Setup entries and their posted results, the two check boxes, the unit
// configuration combos and "Set Config.", and what register value responses redraw. Every
// setting change stores the values in the model first, then queues the codec's register writes
// and mirrors each in the parameter block.
class ChannelPanel {
  public:
    ChannelPanel(const bool& initialised, CdsSerial& serial, ChannelModel& model,
                 const TransferState& transfer, const PollCycle& cycle, IDialogs& dialogs,
                 IWindowSystem& windows, Appearance& appearance, PanelLayout& panels);

    void Attach(IControls& controls) { m_controls = &controls; }
    // The panel's controls; other ids are ignored.
    void OnCommand(int id);
    // Shows the selected connector's panel and texts in the connector layout.
    void Refresh();
    // After the raw-read check: model update by the codec, then the redraw it asks for.
    void ApplyRegisterValue(const RegisterValue& response);
    // The posted result of the Parameter Setup dialog: the result area by the pending entry kind.
    void OnParameterEntered();

  private:
    void Select(int connector);
    void ShowFull();
    void OnSettingButton(int id);
    void OpenEntry(EntryKind kind, std::int32_t left, std::int32_t right);
    void OpenCompensationEntry();
    void OnCompensationCheck();
    void OnWindowRangeCheck();
    void OnSetConfig();
    void Queue(const RegisterWrites& writes);
    void ShowTypeAndStates();
    void ShowUnitIdentity(int interpolationItem, int minimumEdgeItem);
    bool ConnectedAndIdle() const;

    const bool& m_initialised;
    CdsSerial& m_serial;
    ChannelModel& m_model;
    const TransferState& m_transfer;
    const PollCycle& m_cycle;
    IDialogs& m_dialogs;
    IWindowSystem& m_windows;
    Appearance& m_appearance;
    PanelLayout& m_panels;
    IControls* m_controls = nullptr;

    EntryKind m_pendingEntryKind = EntryKind::Ratio;
    // The dialog's result area.
    ParamResult m_result;
};

}  // namespace vorn
