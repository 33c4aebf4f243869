/*
 * Turns clicks on the main window's connector controls into model changes and queued register
 * writes, and turns register values from the unit back into texts and pictures. A setting button
 * opens a modal entry; its posted result is stored in the shared model first, and the writes are
 * then built from that model. The one-based selected connector in the model decides which record
 * is shown and edited. Attach has to come before commands and redraws, since they go through the
 * control pointer.
 */
#include "app/ChannelPanel.h"

#include <string>

#include "app/CParamDlg.h"
#include "app/MainWindowIds.h"
#include "app/MainWindowTemplate.h"
#include "config/ChannelModelOps.h"
#include "config/ConnectorByte.h"
#include "config/InterpolationTable.h"
#include "config/StatusTexts.h"
#include "protocol/RegisterCodec.h"
#include "wire/Codes.h"

namespace vorn {
namespace {

using namespace main_ids;

// Where each entry kind opens below the main window's top edge.
constexpr std::array<int, EntryKindCount> kEntryOffset{260, 310, 355, 215, 170, 380, 145};

// Caption and tick come from the same CheckText, so the two cannot disagree after a redraw.
void SetCheck(IControls& controls, int id, const CheckText& check) {
    controls.setText(id, check.text);
    controls.setChecked(id, check.checked);
}

}  // namespace

// Only references are kept, so the objects passed in must outlive the panel. The initialised flag,
// the transfer state and the poll cycle are read at the moment of a command, so the panel sees
// their current values without being notified.
ChannelPanel::ChannelPanel(const bool& initialised, CdsSerial& serial, ChannelModel& model,
                           const TransferState& transfer, const PollCycle& cycle, IDialogs& dialogs,
                           IWindowSystem& windows, Appearance& appearance, PanelLayout& panels)
    : m_initialised(initialised),
      m_serial(serial),
      m_model(model),
      m_transfer(transfer),
      m_cycle(cycle),
      m_dialogs(dialogs),
      m_windows(windows),
      m_appearance(appearance),
      m_panels(panels) {}

// Guards actions that need a unit on the line and no transfer in progress. Select does not use it,
// so the connector buttons also work with no unit connected.
bool ChannelPanel::ConnectedAndIdle() const {
    return m_cycle.Connected() && !m_transfer.busy;
}

void ChannelPanel::OnCommand(int id) {
    switch (id) {
        case BtnCn1:
            Select(1);
            break;
        case BtnCn2:
            Select(2);
            break;
        case BtnCn3:
            Select(3);
            break;
        case BtnCn4:
            Select(4);
            break;
        case BtnLogo:
            if (!m_initialised || m_transfer.busy) return;
            m_model.selectedConnector = 1;
            // Combo items count from 0 and connectors from 1, so item 0 matches the connector 1
            // just stored.
            m_controls->setSelected(ComboConnector, 0);
            ShowFull();
            break;
        case ComboConnector: {
            // An empty selection names no connector; the panel stays as it is.
            const int item = m_controls->selected(ComboConnector);
            if (item < 0 || item >= static_cast<int>(main_template::ConnectorItems.size())) return;
            // The third item, index 2, selects connector 3.
            m_model.selectedConnector = item + 1;
            ShowFull();
            break;
        }
        case BtnType:
        case BtnRatio:
        case BtnWindow:
        case BtnPulse:
        case BtnHome:
        case BtnPulsesPerRev:
        case BtnTestParam:
            OnSettingButton(id);
            break;
        case CheckCompensation:
            OnCompensationCheck();
            break;
        case CheckWindowRange:
            OnWindowRangeCheck();
            break;
        case ComboInterpolation:
            // Only the model changes here; no write is queued until the configuration is set.
            m_model.interpolationCode =
                InterpolationCodeForItem(m_controls->selected(ComboInterpolation));
            break;
        case ComboMinEdge:
            m_model.minimumEdgeCode = MinimumEdgeCodeForItem(m_controls->selected(ComboMinEdge));
            break;
        case BtnSetConfig:
            OnSetConfig();
            break;
        default:
            break;
    }
}

// Ignored before initialisation and during a transfer. It ends in the narrower connector layout,
// where ShowFull goes on to the full one.
void ChannelPanel::Select(int connector) {
    if (!m_initialised || m_transfer.busy) return;
    m_model.selectedConnector = connector;
    Refresh();
}

// Refresh has to run first: it fills in the texts but also sets the connector width and shows the
// single connector panel, which the later calls replace. Run last, it would narrow the window
// again.
void ChannelPanel::ShowFull() {
    Refresh();
    m_appearance.Resize(Appearance::FullWidth);
    m_panels.HideAllPanels();
    m_panels.ShowPanel(PanelLayout::FullPanel, m_model);
}

// Draws from the model alone and asks the unit for nothing, so it shows the values last stored or
// received.
void ChannelPanel::Refresh() {
    const int k = m_model.selectedConnector;
    const ConnectorRecord& record = m_model.connector(k);
    m_controls->setShown(BtnHide, true);
    m_panels.HideAllPanels();
    m_panels.ShowPanel(k, m_model);
    // Connector 3 gives "header_cn3"; the same picture serves both the header and the panel
    // control.
    const std::string header = m_appearance.Picture("header_cn" + std::to_string(k));
    m_controls->setPicture(PicPanelHeader, header);
    m_controls->setPicture(PicPanel, header);
    m_appearance.Resize(Appearance::ConnectorWidth);

    if (k == 1 || k == 2) {
        const auto home =
            HomeText(record.homeMethod, k == 1 ? HomeInput::Input1 : HomeInput::Input2);
        // A home method without a text leaves the button's caption as it was.
        if (home) m_controls->setText(BtnHome, *home);
    }
    m_controls->setText(BtnType, TypeText(m_model, k));
    // Ratio, window and pulse texts apply to output connectors; for the others these controls are
    // left untouched.
    if (IsOutput(k)) {
        m_controls->setText(BtnRatio, RatioText(record));
        m_controls->setText(BtnWindow, WindowText(record));
        m_controls->setText(BtnPulse, PulseText(record));
        SetCheck(*m_controls, CheckWindowRange, WindowRangeCheckText(record));
    }
    if (k == 1 || k == 2) SetCheck(*m_controls, CheckCompensation, CompensationCheckText(record));
}

// Passes the current values to the entry as its left and right fields without changing the model.
// A precondition that does not hold ends the command silently.
void ChannelPanel::OnSettingButton(int id) {
    const int k = m_model.selectedConnector;
    const ConnectorRecord& record = m_model.connector(k);
    // Home method and pulses per revolution exist on CN1, and on CN2 of scale pitch units.
    const bool rotary = k == 1 || (k == 2 && !m_model.resolutionPresentation());
    switch (id) {
        case BtnType:
            if (!ConnectedAndIdle()) return;
            // The packed flags travel whole, not just the selected connector's part. The cast to
            // signed keeps the bit pattern, and OnParameterEntered casts back: 0x80000000 goes in
            // as -2147483648 and returns as 0x80000000.
            OpenEntry(EntryKind::TypeAndDirection,
                      static_cast<std::int32_t>(m_model.connectorFlags), 0);
            break;
        case BtnRatio:
            if (!ConnectedAndIdle() || !IsOutput(k)) return;
            OpenEntry(EntryKind::Ratio, record.numerator, record.denominator);
            break;
        case BtnWindow:
            if (!ConnectedAndIdle() || !IsOutput(k)) return;
            OpenEntry(EntryKind::Window, record.windowMinimum, record.windowMaximum);
            break;
        case BtnPulse:
            if (!ConnectedAndIdle() || !IsOutput(k)) return;
            OpenEntry(EntryKind::Pulse, record.pulseWidth, record.pulseDelay);
            break;
        case BtnHome:
            if (!ConnectedAndIdle() || !rotary) return;
            // Both connectors' methods go in whichever of the two is selected, because the result
            // handler stores both fields.
            OpenEntry(EntryKind::HomeMethod, m_model.connector(1).homeMethod,
                      m_model.connector(2).homeMethod);
            break;
        case BtnPulsesPerRev:
            if (!ConnectedAndIdle() || !rotary) return;
            OpenEntry(EntryKind::PulsesPerRevolution, record.pulsesPerRevolution, 0);
            break;
        case BtnTestParam:
            OpenCompensationEntry();
            break;
        default:
            break;
    }
}

void ChannelPanel::OpenCompensationEntry() {
    // Compensation words exist for CN1 and CN2 only; with an output selected the entry would
    // hand back a word for no connector.
    const int k = m_model.selectedConnector;
    if (k != 1 && k != 2) return;
    // Left belongs to connector 1 and right to connector 2, the same order in which the result is
    // stored.
    OpenEntry(EntryKind::Compensation, m_model.connector(1).compensationWord,
              m_model.connector(2).compensationWord);
}

void ChannelPanel::OpenEntry(EntryKind entryKind, std::int32_t left, std::int32_t right) {
    const Rect main = m_controls->windowRect();
    ParamEntry entry;
    entry.connector = m_model.selectedConnector;
    // The place follows the main window's current position: with its corner at 100, 50 and an
    // offset of 260, the dialog opens at 300, 310, 400 wide and 200 high.
    entry.placement = {main.left + 200, main.top + kEntryOffset[IndexOf(entryKind)], 400, 200};
    entry.entryKind = entryKind;
    entry.leftValue = left;
    entry.rightValue = right;
    entry.divisionOffset = m_model.connector(m_model.selectedConnector).divisionOffset;
    entry.unitType = m_model.unitTypeCode;
    // The posted callback carries no arguments, so the kind waits in this member and the values in
    // m_result. Both outlive the dialog object, which is gone once this method returns.
    m_pendingEntryKind = entryKind;
    // The values are applied by the posted result, after the dialog has closed.
    CParamDlg dialog(entry, m_result, [this] { m_dialogs.post([this] { OnParameterEntered(); }); });
    m_windows.runModal(dialog, WindowTemplate::ParameterSetup);
}

// Reads left and right according to the pending kind, so it relies on OpenEntry having set that
// kind for the values now in the result area.
void ChannelPanel::OnParameterEntered() {
    const int k = m_model.selectedConnector;
    ConnectorRecord& record = m_model.connector(k);
    const ParamResult& result = m_result;
    switch (m_pendingEntryKind) {
        case EntryKind::Ratio:
            if (IsOutput(k)) {
                record.numerator = result.left;
                record.denominator = result.right;
                // The division offset went into the dialog beside the ratio and is stored together
                // with it.
                record.divisionOffset = result.divisionOffset;
            }
            break;
        case EntryKind::Window:
            if (IsOutput(k)) {
                record.windowMinimum = result.left;
                record.windowMaximum = result.right;
            }
            break;
        case EntryKind::Pulse:
            if (IsOutput(k)) {
                record.pulseWidth = result.left;
                record.pulseDelay = result.right;
            }
            break;
        case EntryKind::TypeAndDirection:
            // The records follow when the unit echoes 0x8000.
            m_model.connectorFlags = static_cast<std::uint32_t>(result.left);
            break;
        case EntryKind::HomeMethod:
            m_model.connector(1).homeMethod = result.left;
            m_model.connector(2).homeMethod = result.right;
            break;
        case EntryKind::Compensation:
            SetCompensationWord(m_model, 1, result.left);
            SetCompensationWord(m_model, 2, result.right);
            break;
        case EntryKind::PulsesPerRevolution:
            // One value only; the right field was opened as 0 and is not read.
            if (k == 1 || k == 2) record.pulsesPerRevolution = result.left;
            break;
        default:
            // Returning here skips the queueing below, so a kind not listed above sends nothing.
            return;
    }
    // Has to follow the switch, because the writes are built from the model and would otherwise
    // carry the old values.
    Queue(SettingWrites(m_model, m_pendingEntryKind, result.updateMode));
}

// Keeps the order of the list. The parameter block changes at once, without waiting for the unit's
// reply, so it already holds the new values while the commands are still queued.
void ChannelPanel::Queue(const RegisterWrites& writes) {
    for (const RegisterWrite& w : writes) {
        m_serial.QueueCommand(cmd::RegisterWrite, BuildRegisterWrite(w.address, w.value));
        CopyToParameterBlock(m_model.parameterBlock, w.address, w.value);
    }
}

void ChannelPanel::OnCompensationCheck() {
    const int k = m_model.selectedConnector;
    if (!ConnectedAndIdle() || (k != 1 && k != 2)) return;
    ConnectorRecord& record = m_model.connector(k);
    // The new state is the opposite of the model's, not a reading of the control's tick.
    record.compensationOn = !record.compensationOn;
    // The state is held twice, in the record and in the packed flags. Both must change together,
    // since the texts come from the record.
    m_model.connectorFlags = connector_byte::Set(
        m_model.connectorFlags, k, connector_byte::CompensationOn, record.compensationOn);
    m_controls->setText(CheckCompensation, CompensationCheckText(record).text);
    Queue(ConnectorFlagsWrites(m_model));
    // The flag write is already queued at this point, so it stands whatever the operator does in
    // the entry. Switching off opens no entry.
    if (record.compensationOn) OpenCompensationEntry();
}

void ChannelPanel::OnWindowRangeCheck() {
    if (m_transfer.busy) return;
    const int k = m_model.selectedConnector;
    if (IsOutput(k)) {
        ConnectorRecord& record = m_model.connector(k);
        // Record and packed flags are changed together here too, before the caption is taken from
        // the record.
        record.windowRangeOn = !record.windowRangeOn;
        m_model.connectorFlags = connector_byte::Set(
            m_model.connectorFlags, k, connector_byte::WindowRangeOn, record.windowRangeOn);
        m_controls->setText(CheckWindowRange, WindowRangeCheckText(record).text);
    }
    // Written whatever connector is selected, CN1 included.
    Queue(ConnectorFlagsWrites(m_model));
}

// Reads no control: the combo handlers have already stored their codes in the model.
void ChannelPanel::OnSetConfig() {
    if (!ConnectedAndIdle()) return;
    Queue(UnitConfigurationWrites(m_model));
}

void ChannelPanel::ApplyRegisterValue(const RegisterValue& response) {
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function that updates the model.
    const RegisterRefresh refresh = vorn::ApplyRegisterValue(m_model, response);
    const int k = m_model.selectedConnector;
    const ConnectorRecord& record = m_model.connector(k);
    // The model takes values for connectors that are not shown, but the output texts are redrawn
    // only for the selected one. A ratio for connector 3 arriving while 4 is selected leaves the
    // button alone, and Refresh shows it once 3 is selected.
    const bool selected = refresh.connector == k;
    if (refresh.typeAndStates) ShowTypeAndStates();
    if (refresh.homeText && (k == 1 || k == 2)) {
        // The unit's echo names "User Input1" for CN2 as well.
        if (const auto home = HomeText(record.homeMethod, HomeInput::Input1)) {
            m_controls->setText(BtnHome, *home);
        }
    }
    if (refresh.ratioText && selected) m_controls->setText(BtnRatio, RatioText(record));
    if (refresh.windowText && selected) m_controls->setText(BtnWindow, WindowText(record));
    if (refresh.pulseText && selected) m_controls->setText(BtnPulse, PulseText(record));
    if (refresh.unitIdentity) ShowUnitIdentity(refresh.interpolationItem, refresh.minimumEdgeItem);
}

// The type text concerns the selected connector, while the state pictures are redrawn for all
// four. Any nonzero flag counts as on, so connector 2 gets "cn2_on" or "cn2_off".
void ChannelPanel::ShowTypeAndStates() {
    m_controls->setText(BtnType, TypeText(m_model, m_model.selectedConnector));
    for (int k = 1; k <= 4; ++k) {
        const bool on = m_model.connector(k).onFlag != 0;
        m_controls->setPicture(
            PicStateOf(k), m_appearance.Picture("cn" + std::to_string(k) + (on ? "_on" : "_off")));
    }
}

void ChannelPanel::ShowUnitIdentity(int interpolationItem, int minimumEdgeItem) {
    // A negative item means no change to this combo; the minimum edge item below is set without
    // such a test.
    if (interpolationItem >= 0) m_controls->setSelected(ComboInterpolation, interpolationItem);
    m_controls->setSelected(ComboMinEdge, minimumEdgeItem);
    const bool resolution = m_model.resolutionPresentation();
    // The badge comes from the set still loaded; the new set follows.
    m_controls->setPicture(PicUnitBadge,
                           m_appearance.Picture(resolution ? "badge_resolution" : "badge_scale"));
    m_controls->setText(EditPitch, PitchFieldText(m_model));
    m_controls->setText(LabelPitch, PitchLabelText(m_model));
    const int set = resolution ? 1 : 0;
    // Pictures and button pictures are loaded from the same set number, 1 for resolution and 0 for
    // scale, so they stay matched.
    m_appearance.LoadPictureSet(set);
    m_appearance.LoadButtonPictures(set);
}

}  // namespace vorn
