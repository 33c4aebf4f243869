#include "app/CInSpecial.h"

#include "app/SpecialTemplate.h"
#include "config/ConnectorByte.h"
#include "config/ParameterBlock.h"
#include "protocol/RegisterCodec.h"

namespace vorn {

namespace {

using namespace special_template;

constexpr const char* kThreeOutputs = "3개의 출력이 필요하십니까?";
constexpr const char* kTwoOutputs = "2개의 출력이 필요하십니까?";

}  // namespace

void ApplySpecialSetting(ChannelModel& model, const SpecialSetting& setting) {
    for (const OutputRow& row : OutputRows) {
        const std::optional<int>& type =
            setting.signalTypes[static_cast<std::size_t>(row.connector - 1)];
        if (!type) continue;
        model.connector(row.connector).signalType = *type;
        // The word is read from the block again on each pass, so a later connector's bits are laid
        // over the word that already holds an earlier one's; a copy read once before the loop
        // would drop them.
        const std::uint32_t word = connector_byte::Replace(
            BlockRegister(model.parameterBlock, addr::ConnectorFlags), row.connector,
            connector_byte::SignalType, connector_byte::SignalTypeBits(*type));
        CopyToParameterBlock(model.parameterBlock, addr::ConnectorFlags, word);
    }
}

CInSpecial::CInSpecial(IDialogs& dialogs, Rect mainWindow)
    : m_dialogs(dialogs),
      m_placement{mainWindow.left + OffsetX, mainWindow.top + OffsetY, Width, UseRowHeight} {}

void CInSpecial::Attach(IControls& controls, ITimers& /*timers*/) {
    m_controls = &controls;
}

void CInSpecial::OnInitDialog() {
    m_controls->setWindowRect(m_placement);
    m_controls->showWindow(true);
}

void CInSpecial::OnCommand(int controlId) {
    switch (controlId) {
        case special_ids::ComboUse:
            OnUseChosen();
            return;
        case special_ids::BtnNextStep:
            m_controls->endDialog(ResultNextStep);
            return;
        case special_ids::BtnCancel:
        case kIdCancel:
            m_controls->endDialog(ResultCancel);
            return;
        default:
            break;
    }
    // Only ids the switch did not handle get here; the signal boxes' ids come from OutputRows, so
    // a loop matches them.
    for (const OutputRow& row : OutputRows) {
        if (controlId == row.combo) OnSignalChosen(row.combo, row.connector);
    }
}

bool CInSpecial::PreTranslateKeyDown(Key key) {
    return key == Key::Enter;
}

void CInSpecial::OnUseChosen() {
    // The use box is hidden once chosen; a second choice needs a new run of the wizard.
    if (m_step != 0) return;
    m_use = m_controls->selected(special_ids::ComboUse);
    m_controls->setShown(special_ids::ComboUse, false);
    // Set before the questions open, so a further choice arriving while one is up is turned away
    // by the check above.
    m_step = 1;

    m_controls->setShown(special_ids::LabelSignal, false);
    for (const OutputRow& row : OutputRows) {
        m_controls->setShown(row.label, false);
        m_controls->setShown(row.combo, false);
    }

    // Every use asks the same two questions.
    if (m_dialogs.messageBox(kThreeOutputs, BoxButtons::YesNo) == BoxAnswer::Yes) {
        m_outputs = 3;
    } else if (m_dialogs.messageBox(kTwoOutputs, BoxButtons::YesNo) == BoxAnswer::Yes) {
        m_outputs = 2;
    } else {
        m_outputs = 1;
    }

    m_controls->setShown(special_ids::LabelSignal, true);
    // Rows are revealed from the start of OutputRows: No then Yes gives 2 and shows rows 0 and 1.
    for (int i = 0; i < m_outputs; ++i) {
        const OutputRow& row = OutputRows[static_cast<std::size_t>(i)];
        m_controls->setShown(row.label, true);
        m_controls->setShown(row.combo, true);
    }

    // Only the size changes; the position is read back in case the window has been moved.
    const Rect now = m_controls->windowRect();
    m_controls->setWindowRect({now.left, now.top, Width, FullHeight});
}

void CInSpecial::OnSignalChosen(int combo, int connector) {
    const int item = m_controls->selected(combo);
    // No item stands for no code: the connector keeps its type.
    if (item < 0 || item >= static_cast<int>(SignalCodes.size())) return;
    m_setting.signalTypes[static_cast<std::size_t>(connector - 1)] =
        SignalCodes[static_cast<std::size_t>(item)];
}

std::optional<ParameterDownload> TakeSpecialSetting(ChannelModel& model, int wizardResult,
                                                    const SpecialSetting& setting,
                                                    bool downloadStarts) {
    if (wizardResult != CInSpecial::ResultNextStep || !downloadStarts) return std::nullopt;
    ApplySpecialSetting(model, setting);
    // Built after the setting is applied, since it is made from the block; the other order would
    // send the old signal types.
    return ParameterDownload::OfSpecialSetting(model.parameterBlock);
}

}  // namespace vorn
