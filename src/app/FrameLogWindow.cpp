/*
 * Mirrors the frame log into a list control by line numbers. m_seen is the number of the first
 * line not yet read, and m_listed holds the log number behind each row, so its front and row 0
 * must be removed together. Timer ticks, showing, resuming and filter changes reach CatchUp unless
 * the window is paused. Attach has to run before the other calls, which use the control and timer
 * pointers unchecked.
 */
#include "app/FrameLogWindow.h"

#include <optional>
#include <vector>

#include "app/FrameLogIds.h"
#include "app/FrameLogTemplate.h"
#include "wire/SavedFileName.h"

namespace vorn {

using frame_log_ids::ListFrames;

FrameLogWindow::FrameLogWindow(const FrameLog& log) : m_log(log) {}

FrameLogWindow::FrameLogWindow(const FrameLog& log, IDialogs& dialogs, IFiles& files)
    : m_log(log), m_dialogs(&dialogs), m_files(&files) {}

void FrameLogWindow::Attach(IControls& controls, ITimers& timers) {
    m_controls = &controls;
    m_timers = &timers;
    // The handler captures this window, so the window must live as long as the timers can call it.
    m_timers->setTickHandler([this](int id) {
        if (id == FollowTimer) Follow();
    });
}

void FrameLogWindow::OnInitDialog() {
    m_controls->setEnabled(frame_log_ids::BtnSave, m_dialogs != nullptr && m_files != nullptr);
    m_controls->setText(frame_log_ids::LabelHeld, HeldText(m_log.HeldLines(), m_log.HeldBytes()));
}

void FrameLogWindow::OnCommand(int controlId) {
    switch (controlId) {
        // Closing only hides it; hidden, it follows nothing, and the next show catches up.
        case frame_log_ids::BtnClose:
        case kIdCancel:
            m_controls->showWindow(false);
            m_timers->stop(FollowTimer);
            break;
        case frame_log_ids::BtnPause:
            OnPause();
            break;
        case frame_log_ids::BtnSave:
            OnSave();
            break;
        case frame_log_ids::CheckHidePolling:
            m_hidePolling = m_controls->checked(frame_log_ids::CheckHidePolling);
            // Refill stops short of m_seen and CatchUp continues from there, so no line is listed
            // twice. While paused only Refill runs, which keeps the list's end where it was.
            Refill();
            if (!m_paused) CatchUp();
            break;
        default:
            break;
    }
}

bool FrameLogWindow::PreTranslateKeyDown(Key key) {
    return key == Key::Enter;
}

void FrameLogWindow::ShowBeside(Rect mainWindow) {
    m_controls->setWindowRect(
        {mainWindow.left + mainWindow.width + frame_log_template::OffsetFromRight, mainWindow.top,
         frame_log_template::Width, frame_log_template::Height});
    // Runs before the window is shown, so it appears with current lines; when paused only the held
    // amount is renewed.
    Follow();
    m_controls->showWindow(true);
    m_timers->start(FollowTimer, FollowPeriodMs);
}

void FrameLogWindow::Follow() {
    m_controls->setText(frame_log_ids::LabelHeld, HeldText(m_log.HeldLines(), m_log.HeldBytes()));
    if (!m_paused) CatchUp();
}

void FrameLogWindow::CatchUp() {
    // Lines leave the log only as others are written.
    if (m_log.Written() == m_seen) return;
    // Compares numbers rather than counting rows, because the filter leaves gaps: with rows 2, 4,
    // 7 and an oldest line of 5, two rows go and 7 stays.
    for (; !m_listed.empty() && m_listed.front() < m_log.Oldest(); m_listed.pop_front()) {
        m_controls->deleteLine(ListFrames, 0);
    }
    m_log.ForEachLineSince(m_seen,
                           [this](std::uint64_t number, const std::string& line, bool polling) {
                               if (!Lists(polling)) return;
                               m_controls->addLine(ListFrames, line);
                               m_listed.push_back(number);
                           });
    // Moves past filtered lines too, so hidden polls are not visited again on the next tick.
    m_seen = m_log.Written();
}

void FrameLogWindow::Refill() {
    // From the end, so no line moves as the others go.
    for (int i = m_controls->lineCount(ListFrames); i > 0; --i) {
        m_controls->deleteLine(ListFrames, i - 1);
    }
    m_listed.clear();
    m_log.ForEachLineSince(0, [this](std::uint64_t number, const std::string& line, bool polling) {
        if (number >= m_seen || !Lists(polling)) return;
        m_controls->addLine(ListFrames, line);
        m_listed.push_back(number);
    });
}

void FrameLogWindow::OnPause() {
    m_paused = !m_paused;
    m_controls->setText(frame_log_ids::BtnPause, m_paused ? frame_log_template::ResumeCaption
                                                          : frame_log_template::PauseCaption);
    if (!m_paused) CatchUp();
}

// Every line the log holds when the name is chosen, whatever the list shows, written whole or
// not at all.
void FrameLogWindow::OnSave() {
    // The one-argument constructor leaves both pointers null, and a command may arrive even though
    // the button is disabled.
    if (m_dialogs == nullptr || m_files == nullptr) return;
    const std::optional<std::string> chosen =
        m_dialogs->saveFileName(frame_log_template::LogFilter, "Save frame log");
    if (!chosen) return;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(m_log.HeldBytes());
    m_log.ForEachSince(0, [&bytes](const std::string& line) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\n');
    });
    const IFiles::WriteResult written =
        m_files->write(SavedFileName(*chosen, frame_log_template::LogExtension), bytes);
    if (!written.ok) {
        m_dialogs->messageBox(std::string(frame_log_template::LogSaveFailed) + "\n" + written.error,
                              BoxButtons::Ok);
    }
}

std::string FrameLogWindow::HeldText(std::size_t lines, std::size_t bytes) {
    // Adding 512 rounds to the nearest KB: 1535 bytes give 1, 1536 give 2, and under 512 give 0.
    return std::to_string(lines) + (lines == 1 ? " line, " : " lines, ") +
           std::to_string((bytes + 512) / 1024) + " KB kept";
}

}  // namespace vorn
