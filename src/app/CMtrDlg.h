#pragma once

#include <functional>

#include "config/ChannelModel.h"
#include "platform/IControls.h"
#include "platform/IDialogs.h"
#include "platform/ITimers.h"
#include "platform/IWindowLogic.h"

namespace vorn {

// The monitor window (template 169, "Monitor dialog"): the four live position counts beside the
// main window and a way to clear them. It only formats what the position reports left in the
// model; the clear itself is the main window's count clear request, called directly.
class CMtrDlg : public IWindowLogic {
  public:
    static constexpr int KeepAliveTimer = 0;
    static constexpr int KeepAlivePeriodMs = 500;
    static constexpr int KeepAliveOnShow = 10;
    static constexpr int Width = 317;
    static constexpr int Height = 337;

    CMtrDlg(IDialogs& dialogs, std::function<void()> clearRequest);

    void Attach(IControls& controls, ITimers& timers) override;
    void OnInitDialog() override;
    void OnCommand(int controlId) override;
    bool PreTranslateKeyDown(Key key) override;

    // The MTR button: beside the main window (its right edge - 20, its top), counts of model.
    void ShowBeside(Rect mainWindow, const ChannelModel& model);
    // One refresh on a tick of the main window's monitor timer.
    void Refresh();
    int KeepAlive() const { return m_keepAlive; }

  private:
    void OnOwnTimer();

    IDialogs& m_dialogs;
    std::function<void()> m_clearRequest;
    IControls* m_controls = nullptr;
    ITimers* m_timers = nullptr;
    Rect m_placement;
    const ChannelModel* m_model = nullptr;  // counts and unit type, once MTR has been pressed
    int m_keepAlive = 0;
    bool m_clearArmed = false;
};

}  // namespace vorn
