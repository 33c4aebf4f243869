#pragma once

#include <array>
#include <optional>

#include "config/ChannelModel.h"
#include "files/ParameterDownload.h"
#include "seams/IControls.h"
#include "seams/IDialogs.h"
#include "seams/IWindowLogic.h"

namespace vorn {

// What the wizard hands back: the signal type code chosen for each output connector. A
// connector whose combo box the operator never touched keeps its type.
struct SpecialSetting {
    std::array<std::optional<int>, 4> signalTypes{};  // by connector - 1; CN1's stays empty
    bool operator==(const SpecialSetting&) const = default;
};

// The chosen types of CN2..CN4 into their connector records and into bits 2-3 of each one's
// byte of register 0x8000 in the parameter block. The model's connector flags word is left: the
// reload after the download takes it from the block.
void ApplySpecialSetting(ChannelModel& model, const SpecialSetting& setting);

// The special setting wizard (template 191): the operator chooses the unit's use, says how many
// outputs are needed, and picks their signal types; Next Step asks for the parameter download.
// It works on its own: nothing of the main window changes while it runs, so Cancel leaves the
// tool's copy of the unit as it was, and the main window takes the result afterwards
// (TakeSpecialSetting).
class CInSpecial : public IWindowLogic {
  public:
    static constexpr int ResultNextStep = kIdOk;
    static constexpr int ResultCancel = kIdCancel;

    // `mainWindow`: the main window's screen rectangle, which places the wizard.
    CInSpecial(IDialogs& dialogs, Rect mainWindow);

    void Attach(IControls& controls, ITimers& timers) override;
    void OnInitDialog() override;
    void OnCommand(int controlId) override;
    bool PreTranslateKeyDown(Key key) override;

    const SpecialSetting& Result() const { return m_setting; }
    // 0 before the use is chosen, 1 afterwards.
    int Step() const { return m_step; }
    int Use() const { return m_use; }
    // 1, 2 or 3 output connectors, once the questions are answered.
    int Outputs() const { return m_outputs; }

  private:
    void OnUseChosen();
    void OnSignalChosen(int combo, int connector);

    IDialogs& m_dialogs;
    IControls* m_controls = nullptr;
    Rect m_placement;
    int m_step = 0;
    int m_use = 0;
    int m_outputs = 0;
    SpecialSetting m_setting;
};

// The wizard's end as the main window takes it. Only a Next Step that the main window acts on
// (`downloadStarts`: connected and not busy) applies the setting to the model and the
// parameter block and gives the download to queue. Cancel, Esc and a Next Step the main window
// ignores leave both as they were when the wizard opened, so the tool's copy never differs
// from the unit unseen.
std::optional<ParameterDownload> TakeSpecialSetting(ChannelModel& model, int wizardResult,
                                                    const SpecialSetting& setting,
                                                    bool downloadStarts);

}  // namespace vorn
