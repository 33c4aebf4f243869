#include "app/CMtrDlg.h"

#include <string>
#include <utility>

#include "app/MonitorIds.h"

namespace vorn {

CMtrDlg::CMtrDlg(IDialogs& dialogs, std::function<void()> clearRequest)
    : m_dialogs(dialogs), m_clearRequest(std::move(clearRequest)) {}

void CMtrDlg::Attach(IControls& controls, ITimers& timers) {
    m_controls = &controls;
    m_timers = &timers;
    m_timers->setTickHandler([this](int id) {
        if (id == KeepAliveTimer) OnOwnTimer();
    });
}

void CMtrDlg::OnInitDialog() {
    m_keepAlive = 0;
    m_clearArmed = false;
    m_timers->start(KeepAliveTimer, KeepAlivePeriodMs);
}

void CMtrDlg::OnCommand(int controlId) {
    switch (controlId) {
        case monitor_ids::BtnClearPosition:
            if (m_clearRequest) m_clearRequest();
            break;
        // The window lives as long as the main window: closing it only hides it.
        case monitor_ids::BtnClose:
        case kIdCancel:
            m_controls->showWindow(false);
            break;
        default:
            break;
    }
}

bool CMtrDlg::PreTranslateKeyDown(Key key) {
    if (key == Key::Enter || key == Key::Escape) return true;
    if (key == Key::C) {
        if (m_clearArmed &&
            m_dialogs.messageBox("Clear counts?", BoxButtons::YesNo) == BoxAnswer::Yes) {
            if (m_clearRequest) m_clearRequest();
        }
        m_clearArmed = false;
        return false;
    }
    m_clearArmed = key == Key::Control;
    return false;
}

void CMtrDlg::ShowBeside(Rect mainWindow, const ChannelModel& model) {
    m_keepAlive = KeepAliveOnShow;
    m_placement = mainWindow;
    const int right = m_placement.left + m_placement.width;
    m_controls->setWindowRect({right - 20, m_placement.top, Width, Height});
    m_controls->showWindow(true);
    m_model = &model;
}

void CMtrDlg::Refresh() {
    if (m_model) {
        const auto count = [this](int k) { return m_model->connector(k).positionCount; };
        m_controls->setText(monitor_ids::TextCn1, std::to_string(count(1)));
        // Resolution units carry no position on CN2.
        m_controls->setText(monitor_ids::TextCn2,
                            m_model->resolutionPresentation() ? "N/A" : std::to_string(count(2)));
        m_controls->setText(monitor_ids::TextCn3, std::to_string(count(3)));
        m_controls->setText(monitor_ids::TextCn4, std::to_string(count(4)));
        // Computed in 64 bits so opposite extremes do not wrap.
        const long long compX = static_cast<long long>(count(1)) - count(3);
        m_controls->setText(monitor_ids::TextCompX, std::to_string(compX));
    }
    ++m_keepAlive;
}

void CMtrDlg::OnOwnTimer() {
    --m_keepAlive;
}

}  // namespace vorn
