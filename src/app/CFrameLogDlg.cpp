/*
 * Mirrors the frame log into a list box a few lines at a time. Attach routes the timer to Follow,
 * ShowBeside calls Follow once and then starts the timer, and closing stops it while m_seen keeps
 * the place reached for the next show.
 */
#include "app/CFrameLogDlg.h"

#include <string>

#include "app/FrameLogIds.h"
#include "app/FrameLogTemplate.h"

namespace vorn {

CFrameLogDlg::CFrameLogDlg(const FrameLog& log) : m_log(log) {}

void CFrameLogDlg::Attach(IControls& controls, ITimers& timers) {
    m_controls = &controls;
    m_timers = &timers;
    m_timers->setTickHandler([this](int id) {
        if (id == FollowTimer) Follow();
    });
}

void CFrameLogDlg::OnInitDialog() {}

void CFrameLogDlg::OnCommand(int controlId) {
    switch (controlId) {
        // Closing only hides it; hidden, it follows nothing, and the next show catches up.
        case frame_log_ids::BtnClose:
        case kIdCancel:
            m_controls->showWindow(false);
            m_timers->stop(FollowTimer);
            break;
        default:
            break;
    }
}

bool CFrameLogDlg::PreTranslateKeyDown(Key key) {
    return key == Key::Enter;
}

void CFrameLogDlg::ShowBeside(Rect mainWindow) {
    m_controls->setWindowRect(
        {mainWindow.left + mainWindow.width + frame_log_template::OffsetFromRight, mainWindow.top,
         frame_log_template::Width, frame_log_template::Height});
    // Run before the window appears, or the list would stay stale until the first tick 250 ms
    // later.
    Follow();
    m_controls->showWindow(true);
    m_timers->start(FollowTimer, FollowPeriodMs);
}

void CFrameLogDlg::Follow() {
    if (m_log.Written() == m_seen) return;
    m_log.ForEachSince(m_seen, [this](const std::string& line) {
        m_controls->addLine(frame_log_ids::ListFrames, line);
        ++m_lines;
    });
    m_seen = m_log.Written();
    const auto capacity = static_cast<int>(m_log.Capacity());
    for (; m_lines > capacity; --m_lines) m_controls->deleteLine(frame_log_ids::ListFrames, 0);
}

}  // namespace vorn
