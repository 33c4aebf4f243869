#pragma once

#include <cstdint>

#include "platform/IControls.h"
#include "platform/ITimers.h"
#include "platform/IWindowLogic.h"
#include "protocol/FrameLog.h"

namespace vorn {

// The frame log window, modeless beside the main window: the frame log's lines, the newest last.
// While it is shown its timer looks at the log's change counter and appends only the lines
// written since the last look, dropping the oldest beyond the log's ring, so the list is never
// filled again and an idle link costs one comparison a tick.
class CFrameLogDlg : public IWindowLogic {
  public:
    static constexpr int FollowTimer = 0;
    static constexpr int FollowPeriodMs = 250;

    explicit CFrameLogDlg(const FrameLog& log);

    void Attach(IControls& controls, ITimers& timers) override;
    void OnInitDialog() override;
    void OnCommand(int controlId) override;
    bool PreTranslateKeyDown(Key key) override;

    // The "Frame log" button: placed by the main window's screen rectangle, brought up to date
    // and shown.
    void ShowBeside(Rect mainWindow);
    // Appends what the log wrote since the last look.
    void Follow();

  private:
    const FrameLog& m_log;
    IControls* m_controls = nullptr;
    ITimers* m_timers = nullptr;
    // The log's change counter at the last look, and the lines the list holds.
    std::uint64_t m_seen = 0;
    int m_lines = 0;
};

}  // namespace vorn
