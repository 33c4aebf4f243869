#include "app/CMtrDlg.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/MonitorIds.h"
#include "app/MonitorTemplate.h"
#include "wire/SavedFileName.h"

namespace vorn {

CMtrDlg::CMtrDlg(IDialogs& dialogs, IFiles& files, std::function<void()> clearRequest)
    : m_dialogs(dialogs), m_files(files), m_clearRequest(std::move(clearRequest)) {}

void CMtrDlg::Attach(IControls& controls, ITimers& timers) {
    m_controls = &controls;
    m_timers = &timers;
    m_timers->setTickHandler([this](int id) {
        if (id == KeepAliveTimer) OnOwnTimer();
        if (id == PlotTimer) OnPlotTimer();
    });
}

void CMtrDlg::OnInitDialog() {
    m_keepAlive = 0;
    m_clearArmed = false;
    m_timers->start(KeepAliveTimer, KeepAlivePeriodMs);
    m_controls->setSelected(monitor_ids::ComboPlotWindow, m_plot.WindowIndex());
    for (std::size_t k = 0; k < monitor_template::LaneChecks.size(); ++k) {
        m_controls->setChecked(monitor_template::LaneChecks[k],
                               m_plot.LaneShown(static_cast<int>(k) + 1));
    }
}

void CMtrDlg::OnCommand(int controlId) {
    switch (controlId) {
        case monitor_ids::BtnClearPosition:
            if (m_clearRequest) m_clearRequest();
            break;
        // The window lives as long as the main window: closing it only hides it, and hidden it
        // draws nothing.
        case monitor_ids::BtnClose:
        case kIdCancel:
            m_controls->showWindow(false);
            m_timers->stop(PlotTimer);
            break;
        case monitor_ids::ComboPlotWindow:
            m_plot.ChooseWindow(m_controls->selected(monitor_ids::ComboPlotWindow));
            DrawPlot();
            break;
        case monitor_ids::BtnPlotPause:
            OnPause();
            break;
        case monitor_ids::BtnExportCsv:
            OnExportCsv();
            break;
        case monitor_ids::CheckLaneCn1:
        case monitor_ids::CheckLaneCn2:
        case monitor_ids::CheckLaneCn3:
        case monitor_ids::CheckLaneCn4:
            m_plot.ShowLane(controlId - monitor_ids::CheckLaneCn1 + 1,
                            m_controls->checked(controlId));
            DrawPlot();
            break;
        default:
            break;
    }
}

bool CMtrDlg::PreTranslateKeyDown(Key key) {
    if (key == Key::Enter || key == Key::Escape) return true;
    // C asks only if Ctrl was the key before it: Ctrl, C asks, but Ctrl, A, C does not, since A
    // disarms the latch. Either answer disarms it, and C itself is passed on.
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
    // With no Refresh, 10 falls by one every 500 ms and drops below zero on the eleventh tick,
    // after about 5.5 s; the main window takes a negative value as the sign to stop refreshing.
    m_keepAlive = KeepAliveOnShow;
    m_placement = mainWindow;
    const int right = m_placement.left + m_placement.width;
    m_controls->setWindowRect(
        {right - 20, m_placement.top, monitor_template::Width, monitor_template::Height});
    // Reports recorded while the window was hidden are drawn before it appears, as the plot timer
    // was stopped then.
    if (m_plot.HasNew()) DrawPlot();
    m_controls->showWindow(true);
    // Only the address is kept, so the model must outlive its use here.
    m_model = &model;
    m_timers->start(PlotTimer, PlotPeriodMs);
}

void CMtrDlg::Refresh() {
    // Before the first ShowBeside there is no model: the texts stay as they are, but the tick
    // still counts for m_keepAlive.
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
        // For example, 2000000000 on CN1 and -2000000000 on CN3 give 4000000000, which 32 bits
        // cannot hold.
        m_controls->setText(monitor_ids::TextCompX, std::to_string(compX));
    }
    ++m_keepAlive;
}

void CMtrDlg::OnOwnTimer() {
    --m_keepAlive;
}

void CMtrDlg::Record(const ChannelModel& model) {
    // The last argument is false for resolution units, the same condition under which Refresh
    // shows N/A for CN2.
    m_plot.Record(m_now(),
                  {model.connector(1).positionCount, model.connector(2).positionCount,
                   model.connector(3).positionCount, model.connector(4).positionCount},
                  !model.resolutionPresentation());
}

void CMtrDlg::OnPlotTimer() {
    // Catches a window hidden by a way other than its close command; the next ShowBeside starts
    // the timer again.
    if (!m_controls->windowShown()) {
        m_timers->stop(PlotTimer);
        return;
    }
    if (m_plot.HasNew()) DrawPlot();
}

void CMtrDlg::DrawPlot() {
    if (m_chart) m_chart->Plot(m_plot.Draw(m_chart->PointsAcross(), m_chart->PointsHigh()));
}

void CMtrDlg::OnPause() {
    const bool pause = !m_plot.Paused();
    m_plot.SetPaused(pause);
    m_controls->setText(monitor_ids::BtnPlotPause,
                        pause ? monitor_template::ResumeCaption : monitor_template::PauseCaption);
    // Resuming draws straight away, without waiting for the next tick or report.
    if (!pause) DrawPlot();
}

// The samples the view shows, written whole or not at all.
void CMtrDlg::OnExportCsv() {
    const std::optional<std::string> chosen =
        m_dialogs.saveFileName(monitor_template::CsvFilter, "Export position counts");
    if (!chosen) return;
    const std::string text = m_plot.Csv();
    const IFiles::WriteResult written =
        m_files.write(SavedFileName(*chosen, monitor_template::CsvExtension),
                      std::vector<std::uint8_t>(text.begin(), text.end()));
    if (!written.ok) {
        m_dialogs.messageBox(std::string(monitor_template::CsvSaveFailed) + "\n" + written.error,
                             BoxButtons::Ok);
    }
}

}  // namespace vorn
