#pragma once

#include "seams/IWindowLogic.h"

namespace vorn {

class IControls;

// The About box ("VORN 정보"): its only button, Esc or the close box end it.
class CAboutDlg : public IWindowLogic {
  public:
    CAboutDlg() = default;

    void Attach(IControls& controls, ITimers& timers) override;
    void OnInitDialog() override {}
    void OnCommand(int controlId) override;
    bool PreTranslateKeyDown(Key) override { return false; }

  private:
    IControls* m_controls = nullptr;
};

}  // namespace vorn
