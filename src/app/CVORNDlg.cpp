#include "app/CVORNDlg.h"

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/CAboutDlg.h"
#include "app/MainWindowIds.h"
#include "config/ChannelModelOps.h"
#include "link/OpenPort.h"
#include "link/PortMemory.h"
#include "protocol/Frames.h"
#include "protocol/ImageDecoder.h"
#include "session/TransferDecisions.h"

namespace vorn {
namespace {

DeviceRule RuleFrom(const AppOptions& options) {
    if (options.deviceFormat) {
        if (auto rule = DeviceRule::FromFormat(*options.deviceFormat)) return *rule;
    }
    return DeviceRule{};
}

}  // namespace

CVORNDlg::CVORNDlg(IPort& port, IDialogs& dialogs, IFiles& files, IWindowSystem& windows,
                   IDeviceList& devices, AppOptions options)
    : m_port(port),
      m_dialogs(dialogs),
      m_windows(windows),
      m_devices(devices),
      m_options(std::move(options)),
      m_deviceRule(RuleFrom(m_options)),
      m_frames([] { return std::chrono::steady_clock::now(); }),
      m_session(port, m_frames),
      m_panels(m_appearance),
      m_channelPanel(m_initialised, m_serial, m_model, m_transfer.State(), m_cycle, dialogs,
                     windows, m_appearance, m_panels),
      m_rawTool(m_serial, m_model, dialogs),
      m_tables(m_session, m_model, m_table, m_transfer, m_rhythm, dialogs, files),
      m_configuration(m_initialised, m_session, m_model, m_transfer, m_rhythm, dialogs, files,
                      windows, m_channelPanel,
                      [this](ParameterBlockView block) { LoadParameterImage(block); }),
      m_monitor(dialogs, files, [this] { OnClearRequest(); }),
      m_conversion(dialogs, files, m_table, m_model, [this] { return OnDownloadRequest(); }),
      m_preview(m_table, m_model),
      m_frameLogWindow(m_frames, dialogs, files) {
    m_port.setEventHandler([this](unsigned bits) {
        m_serial.OnComEvent(bits);
        if ((bits & IPort::DeviceGone) != 0) OnDeviceGone();
    });
    m_tables.SetLatchRelease([this] { m_conversion.ReleaseLatch(); });
}

// The port outlives the window and must stop calling into it; the timers belong to the window's
// host, which may already be gone, so they are not touched here.
CVORNDlg::~CVORNDlg() {
    m_port.setEventHandler({});
}

void CVORNDlg::Attach(IControls& mainWindow, ITimers& mainTimers) {
    m_controls = &mainWindow;
    m_timers = &mainTimers;
    m_appearance.Attach(mainWindow);
    m_panels.Attach(mainWindow);
    m_channelPanel.Attach(mainWindow);
    m_rawTool.Attach(mainWindow);
    m_rhythm.Attach(mainWindow, mainTimers);
    m_tables.Attach(mainWindow, mainTimers);
    m_configuration.Attach(mainWindow, mainTimers);
    m_timers->setTickHandler([this](int id) { OnTimer(id); });
}

void CVORNDlg::OnInitDialog() {
    m_initialised = true;

    m_appearance.LoadPictureSet(0);
    m_appearance.LoadButtonPictures(0);
    m_appearance.InstallTooltips();

    m_windows.createModeless(m_monitor, WindowTemplate::Monitor);
    m_windows.createModeless(m_conversion, WindowTemplate::Conversion);

    ClearModel(m_model);
    m_monitorActive = false;
    m_transfer.Reset();
    m_cycle.ResetIndicatorPhase();
    m_shortcutArmed = false;

    m_controls->setShown(main_ids::BtnHide, false);
    m_controls->setText(main_ids::EditAddress, "8000");
    m_controls->setText(main_ids::EditValue, "0");
    m_controls->setText(main_ids::EditSpare1, "0");
    m_controls->setText(main_ids::EditSpare2, "0");

    m_panels.HideAllPanels();
    m_model.selectedConnector = 1;

    m_portNumber = PortMemory::ReadRememberedPort(m_options.rememberedPortFile);
    m_lastUsedPort = m_portNumber;
    FillPortList();
    m_controls->setSelected(main_ids::ComboPort, m_portList.IndexOf(m_portNumber));

    ClosePort();
    m_timers->start(PollCycle::PollTimer, PollCycle::PollPeriodMs);
    m_cycle.SetConnected(OpenLink());
    if (m_cycle.Connected()) StartSession();

    m_controls->setWindowRect({0, 0, Appearance::CompactWidth, Appearance::Height});
    m_controls->showWindow(true);
}

// Nothing is looked up here: the panel is hidden, and showing it asks for the devices.
void CVORNDlg::FillPortList() {
    m_portList = PortList(m_deviceRule, m_lastUsedPort);
    for (int index = 0; index < m_portList.Count(); ++index) {
        m_controls->addLine(main_ids::ComboPort, m_portList.Text(index));
    }
}

void CVORNDlg::RefreshPortList() {
    const int chosen = m_portList.PortAt(m_controls->selected(main_ids::ComboPort));
    const std::vector<SerialDevice> present = m_devices.presentDevices();
    PortList fresh(m_deviceRule, m_lastUsedPort, present);
    for (int index = 0; index < fresh.Count(); ++index) {
        if (fresh.Text(index) != m_portList.Text(index)) {
            m_controls->setLineText(main_ids::ComboPort, index, fresh.Text(index));
        }
    }
    m_portList = std::move(fresh);
    const int index = m_portList.IndexOf(chosen);
    if (index != m_controls->selected(main_ids::ComboPort)) {
        m_controls->setSelected(main_ids::ComboPort, index);
    }
}

bool CVORNDlg::OpenLink() {
    if (!OpenPort(m_serial, m_deviceRule, m_portNumber, m_options.rememberedPortFile)) {
        // No box, as ever: the reason waits on the link indicator and in the COM panel for
        // whoever looks.
        m_controls->setTooltip(main_ids::PicLink, m_serial.LastOpenFailure());
        m_controls->setText(main_ids::LabelLinkReason, m_serial.LastOpenFailure());
        return false;
    }
    m_controls->setTooltip(main_ids::PicLink, "");
    m_controls->setText(main_ids::LabelLinkReason, "");
    m_lastUsedPort = m_portNumber;
    m_timers->start(PollCycle::MonitorTimer, PollCycle::MonitorPeriodMs);
    // The connect's frames wait for a quiet line; the session queues them on a later tick.
    m_session.Opened(m_sessionNow, true);
    m_tables.ForgetTableMemoryRead();
    return true;
}

void CVORNDlg::StartSession() {
    m_rhythm.Enter(TransferRhythm::Monitor::Stops, MemoryImageSize, TransferRhythm::Bar::FromZero);
}

void CVORNDlg::ClosePort() {
    if (m_serial.IsOpen()) m_serial.Close();
}

void CVORNDlg::OnConnect() {
    // A connect of its own while the unit still sends a memory block would cut its tail into the
    // new connect's answers; a link already lost owes nothing.
    if (m_transfer.State().busy || (m_cycle.Connected() && m_session.MemoryReadOwed())) return;
    m_cycle.SetConnected(OpenLink());
    if (!m_cycle.Connected()) return;
    m_appearance.Resize(Appearance::CompactWidth);
    StartSession();
    m_panels.HideAllPanels();
}

void CVORNDlg::OnCom() {
    if (m_transfer.State().busy) return;
    m_panels.HideAllPanels();
    m_panels.ShowPanel(PanelLayout::ComPanel, m_model);
    m_controls->setShown(main_ids::BtnHide, true);
    m_appearance.Resize(Appearance::ComWidth);
    RefreshPortList();
    m_portListRefresh.Restart();
}

void CVORNDlg::OnHide() {
    m_appearance.Resize(Appearance::CompactWidth);
    m_panels.HideAllPanels();
    m_controls->setShown(main_ids::BtnHide, false);
}

void CVORNDlg::OnPortSelected() {
    const int port = m_portList.PortAt(m_controls->selected(main_ids::ComboPort));
    if (port >= 0) m_portNumber = port;
}

void CVORNDlg::OnMonitorButton() {
    if (m_transfer.State().busy) return;
    m_timers->start(PollCycle::MonitorTimer, PollCycle::MonitorPeriodMs);
    m_monitorActive = true;
    m_monitor.ShowBeside(m_controls->windowRect(), m_model);
}

// The copies the conversion window takes are the selected connector's; for CN3 and CN4 it refuses
// to convert and says why.
void CVORNDlg::OnConvertButton() {
    m_conversion.ShowBeside(m_controls->windowRect());
}

void CVORNDlg::OnPreviewButton() {
    if (!m_previewBuilt) {
        m_windows.createModeless(m_preview, WindowTemplate::TablePreview);
        m_previewBuilt = true;
    }
    m_preview.ShowBeside(m_controls->windowRect());
}

void CVORNDlg::OnFrameLogButton() {
    if (!m_frameLogBuilt) {
        m_windows.createModeless(m_frameLogWindow, WindowTemplate::FrameLog);
        m_frameLogBuilt = true;
    }
    m_frameLogWindow.ShowBeside(m_controls->windowRect());
}

void CVORNDlg::OnAbout() {
    CAboutDlg about;
    m_windows.runModal(about, WindowTemplate::About);
}

void CVORNDlg::AdvanceSessionClock(int id) {
    m_sessionNow += ::vorn::Transfer::TickLength(id, m_timers->isRunning(PollCycle::TransferTimer));
}

void CVORNDlg::OnTimer(int id) {
    AdvanceSessionClock(id);
    const bool sliceWasGoingOut = m_serial.SliceGoingOut();
    if (m_session.Live()) {
        m_session.QueueConnectWhenQuiet(m_sessionNow);
        Dispatch(m_session.CutFrame());
        if (const auto unasked = m_session.TakeUnaskedIdentification()) {
            PollCycle::ApplyIdentification(m_model, *unasked);
        }
        m_tables.OnSliceSent(m_serial.SendSlice());
    }
    if (id == PollCycle::PollTimer) m_session.PollSlice(m_transfer.State().transferRunning);
    m_session.AfterSlices();
    if (id == PollCycle::MonitorTimer) {
        if (m_monitorActive) m_monitor.Refresh();
        if (m_monitor.KeepAlive() < 0) m_monitorActive = false;
    }
    m_tables.OnTickEnd(id);
    // The phase flips on every tick; the screen follows it at a human rate.
    const bool phase = m_cycle.NextIndicatorPhase();
    const std::string picture = m_appearance.LinkPicture(m_cycle.Connected(), phase);
    if (m_indicator.Show(m_sessionNow, m_cycle.Connected(), picture)) {
        m_controls->setPicture(main_ids::PicLink, picture);
    }
    if (m_session.CountDown(m_transfer.State(), sliceWasGoingOut)) {
        m_appearance.Resize(Appearance::CompactWidth);
    }
    if (m_portListRefresh.OnTick(id, m_controls->shown(main_ids::ComboPort))) RefreshPortList();
}

// The port's device went away (a USB adapter pulled out): the link is lost at once rather than
// when the watchdog runs out, also in the middle of a transfer (which the watchdog leaves alone);
// the transfer then ends by its timeout.
void CVORNDlg::OnDeviceGone() {
    if (!m_serial.IsOpen()) return;
    m_session.LinkLost();
    m_appearance.Resize(Appearance::CompactWidth);
}

void CVORNDlg::Dispatch(const Answer& answer) {
    switch (answer.what) {
        case Answer::What::PositionReport:
            m_cycle.ApplyPositionReport(m_model, answer.payload.first<rsp::PositionReportLength>());
            m_monitor.Record(m_model);
            break;
        case Answer::What::ParameterMemoryBlock:
            // Done with the response buffer before the box: ticks go on while it is open.
            LoadParameterImage(answer.payload.first<ParameterBlockSize>());
            break;
        case Answer::What::TableMemoryBlock:
            m_tables.SaveTableMemory(answer.payload.first<TableMemorySize>());
            break;
        case Answer::What::ProgressReport:
            OnProgressReport(answer.progressCount);
            break;
        case Answer::What::RegisterValue:
            m_rawTool.CheckRawRead(answer.registerValue);
            m_channelPanel.ApplyRegisterValue(answer.registerValue);
            break;
        case Answer::What::Identification:
            PollCycle::ApplyIdentification(m_model,
                                           answer.payload.first<rsp::IdentificationLength>());
            break;
        case Answer::What::CutShort:
            // The value cut short is already in the model; the unit's own answer, asked for
            // again, replaces it. Not in the middle of a transfer, whose frames the unit is
            // working through.
            if (!m_transfer.State().busy) {
                m_serial.QueueCommand(cmd::RegisterRead, BuildRegisterRead(answer.readAgain));
            }
            break;
        case Answer::What::OutOfStep:
        case Answer::What::Nothing:
            break;
    }
}

void CVORNDlg::LoadParameterImage(ParameterBlockView image) {
    DecodeParameterImage(m_model, image,
                         [this](int n) { m_controls->setProgress(main_ids::Progress, n); });
    m_rhythm.StopTransferTimer();
    m_session.Ledger().ParameterMemoryLoaded();
    m_controls->setTitle(WindowTitle(m_model));
    m_controls->setText(main_ids::LabelVersions, VersionsText(m_model));
    m_dialogs.messageBox("Load Complete!!", BoxButtons::Ok);
    m_rhythm.ResumePolling();
}

void CVORNDlg::OnProgressReport(std::uint16_t count) {
    if (m_tables.OnProgressReport(count) == ProgressStep::FinishTransfer) FinishTransfer();
}

void CVORNDlg::FinishTransfer() {
    m_tables.FinishTransfer();
    if (m_transfer.TakeReload()) m_configuration.ReloadAfterDownload();
}

bool CVORNDlg::OnDownloadRequest() {
    return m_tables.OnDownloadRequest();
}

void CVORNDlg::OnClearRequest() {
    OnCountClear();
}

void CVORNDlg::OnCountClear() {
    if (!m_cycle.Connected() || m_transfer.State().busy) return;
    m_rawTool.CountClear();
}

void CVORNDlg::OnRawCommand(int id) {
    const bool idle = m_cycle.Connected() && !m_transfer.State().busy;
    switch (id) {
        case main_ids::BtnRead:
            if (idle) m_rawTool.Read();
            break;
        case main_ids::BtnWrite:
            if (idle) m_rawTool.Write();
            break;
        case main_ids::BtnClear:
            m_rawTool.ClearList();
            break;
        case main_ids::BtnVersion:
            m_rawTool.ListVersions();
            break;
        case main_ids::BtnFirmware:
            m_rawTool.ShowFirmwareVersion();
            break;
        case main_ids::BtnTest1:
            if (m_cycle.Connected()) m_rawTool.TestSequence1();
            break;
        case main_ids::BtnTest2:
            if (m_cycle.Connected()) m_rawTool.TestSequence2();
            break;
        default:
            break;
    }
}

void CVORNDlg::OnCommand(int id) {
    switch (id) {
        case kIdCancel:
            m_controls->endDialog(kIdCancel);
            return;
        case main_ids::CmdAbout:
            OnAbout();
            return;
        case main_ids::BtnConnect:
            OnConnect();
            return;
        case main_ids::BtnCom:
            OnCom();
            return;
        case main_ids::BtnHide:
            OnHide();
            return;
        case main_ids::ComboPort:
            OnPortSelected();
            return;
        case main_ids::BtnMonitor:
            OnMonitorButton();
            return;
        case main_ids::BtnConvertRtl:
            OnConvertButton();
            return;
        case main_ids::BtnTablePreview:
            OnPreviewButton();
            return;
        case main_ids::BtnFrameLog:
            OnFrameLogButton();
            return;
        case main_ids::BtnCountClear:
            OnCountClear();
            return;
        case main_ids::BtnRead:
        case main_ids::BtnWrite:
        case main_ids::BtnClear:
        case main_ids::BtnVersion:
        case main_ids::BtnFirmware:
        case main_ids::BtnTest1:
        case main_ids::BtnTest2:
            OnRawCommand(id);
            return;
        default:
            break;
    }
    // The configuration and table commands know their own buttons; the rest is the panel's.
    if (ConfigurationCommands::Handles(id)) {
        m_configuration.OnCommand(id);
    } else if (TableCommands::Handles(id)) {
        m_tables.OnCommand(id);
    } else {
        m_channelPanel.OnCommand(id);
    }
}

bool CVORNDlg::PreTranslateKeyDown(Key key) {
    if (key == Key::Enter) return true;
    if (!m_initialised) return false;
    // The Ctrl latch comes first, so that no key slips past it: Ctrl arms it, the shortcut
    // letters H, C, O and S leave it to their own handling, and every other key, F1 included,
    // releases it.
    if (key == Key::Control) {
        m_shortcutArmed = true;
    } else if (key != Key::H && key != Key::C && key != Key::O && key != Key::S) {
        m_shortcutArmed = false;
    }
    switch (key) {
        case Key::F1:
            m_dialogs.openWithDesktop(m_options.helpFile);
            return true;
        case Key::C:
            if (m_shortcutArmed &&
                m_dialogs.messageBox("Clear counts?", BoxButtons::YesNo) == BoxAnswer::Yes) {
                OnCountClear();
            }
            m_shortcutArmed = false;
            return false;
        case Key::H:
            // On No the latch stays armed and the key goes on.
            if (!m_shortcutArmed || m_dialogs.messageBox("Start special setting?",
                                                         BoxButtons::YesNo) != BoxAnswer::Yes) {
                return false;
            }
            m_configuration.OnSpecialSetting();
            m_shortcutArmed = false;
            return true;
        case Key::O:
            // The latch stays armed either way.
            if (m_shortcutArmed &&
                m_dialogs.messageBox("Open Configration?", BoxButtons::YesNo) == BoxAnswer::Yes) {
                m_configuration.OnOpen();
            }
            return false;
        case Key::S:
            if (m_shortcutArmed &&
                m_dialogs.messageBox("Save Configration?", BoxButtons::YesNo) == BoxAnswer::Yes) {
                m_configuration.OnSave();
            }
            return false;
        default:
            return false;
    }
}

}  // namespace vorn
