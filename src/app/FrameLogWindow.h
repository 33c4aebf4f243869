#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "protocol/FrameLog.h"
#include "seams/IControls.h"
#include "seams/IDialogs.h"
#include "seams/IFiles.h"
#include "seams/ITimers.h"
#include "seams/IWindowLogic.h"

namespace vorn {

// The frame log window, modeless beside the main window: the frame log's lines, the newest last.
// While it is shown its timer looks at the log's change counter and appends only the lines
// written since the last look, dropping those that left the log's ring, so the list is never
// filled again and an idle link costs one comparison a tick. (The list itself follows the newest
// line only while it is scrolled to the end, so one can read back while lines come.)
//
// Pause stops the list where it is while the log goes on recording; Resume appends what came.
// The filter leaves the idle polls and position reports out of the list, twenty of each a second
// on an idle link; turned on or off, the list is filled again from what the log holds, up to
// the line it had reached. "Save..." writes every line the log holds, whatever the list shows,
// whole or not at all; beside it the window says how much the log holds.
class FrameLogWindow : public IWindowLogic {
  public:
    static constexpr int FollowTimer = 0;
    static constexpr int FollowPeriodMs = 250;

    // Without dialogs and files it cannot save, and "Save..." stays disabled.
    explicit FrameLogWindow(const FrameLog& log);
    FrameLogWindow(const FrameLog& log, IDialogs& dialogs, IFiles& files);

    void Attach(IControls& controls, ITimers& timers) override;
    void OnInitDialog() override;
    void OnCommand(int controlId) override;
    bool PreTranslateKeyDown(Key key) override;

    // The "Frame log" button: placed by the main window's screen rectangle, brought up to date
    // and shown.
    void ShowBeside(Rect mainWindow);
    // What the log holds, told; unless paused, the list brought up to date with the log.
    void Follow();
    bool Paused() const { return m_paused; }

    // How much the log holds, as the window says it: "1834 lines, 212 KB kept".
    static std::string HeldText(std::size_t lines, std::size_t bytes);

  private:
    // Drops the lines that left the log, then appends those written since the last look that
    // the filter lets through.
    void CatchUp();
    // Empties the list and fills it again from what the log holds, up to the line it had
    // reached, through the filter.
    void Refill();
    void OnPause();
    void OnSave();
    bool Lists(bool polling) const { return !(polling && m_hidePolling); }

    const FrameLog& m_log;
    IDialogs* m_dialogs = nullptr;
    IFiles* m_files = nullptr;
    IControls* m_controls = nullptr;
    ITimers* m_timers = nullptr;
    // The log's change counter at the last look, and the number of each line the list holds.
    std::uint64_t m_seen = 0;
    std::deque<std::uint64_t> m_listed;
    bool m_paused = false;
    bool m_hidePolling = false;
};

}  // namespace vorn
