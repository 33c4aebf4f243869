#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "app/AppOptions.h"
#include "app/Appearance.h"
#include "app/CExtDataOpen.h"
#include "app/CMtrDlg.h"
#include "app/ChannelPanel.h"
#include "app/ConfigurationCommands.h"
#include "app/FrameLogWindow.h"
#include "app/IndicatorPace.h"
#include "app/PanelLayout.h"
#include "app/PortListRefresh.h"
#include "app/RawRegisterTool.h"
#include "app/TableCommands.h"
#include "app/TablePreviewWindow.h"
#include "app/TransferRhythm.h"
#include "comp/WorkingTable.h"
#include "config/ChannelModel.h"
#include "config/ParameterBlock.h"
#include "link/CdsSerial.h"
#include "link/DeviceRule.h"
#include "link/PortList.h"
#include "protocol/FrameLog.h"
#include "protocol/PollCycle.h"
#include "seams/IControls.h"
#include "seams/IDeviceList.h"
#include "seams/IDialogs.h"
#include "seams/IFiles.h"
#include "seams/IPort.h"
#include "seams/ITimers.h"
#include "seams/IWindowLogic.h"
#include "session/Session.h"
#include "session/Transfer.h"
#include "wire/Codes.h"

namespace vorn {

// The main window (template 102, "VORN"): it owns the transport, the channel model, the transfer
// state and the monitor window, and runs the timer cycle that moves every frame. Everything is
// called on the window thread by the skin: Attach, OnInitDialog, then OnCommand for clicks,
// toggles and selection changes and PreTranslateKeyDown for key-downs; ticks and port events
// arrive through the handlers registered on the timers and the port.
class CVORNDlg : public IWindowLogic {
  public:
    CVORNDlg(IPort& port, IDialogs& dialogs, IFiles& files, IWindowSystem& windows,
             IDeviceList& devices, AppOptions options);
    ~CVORNDlg() override;
    CVORNDlg(const CVORNDlg&) = delete;
    CVORNDlg& operator=(const CVORNDlg&) = delete;

    void Attach(IControls& mainWindow, ITimers& mainTimers) override;
    void OnInitDialog() override;
    void OnCommand(int id) override;
    bool PreTranslateKeyDown(Key key) override;

    // The monitor window's count clear request, under the main window's own conditions.
    void OnClearRequest();
    // The conversion window's download request: the table download without the question. False when
    // the window did not start one, so the conversion window releases its latch at once.
    bool OnDownloadRequest();

    const ChannelModel& Model() const { return m_model; }
    const TransferState& Transfer() const { return m_transfer.State(); }
    const WorkingTable& Table() const { return m_table; }
    bool Connected() const { return m_cycle.Connected(); }
    const Session& UnitSession() const { return m_session; }
    int PortNumber() const { return m_portNumber; }
    // The port list's items as the window last filled them, with their ports.
    const PortList& Ports() const { return m_portList; }
    CMtrDlg& Monitor() { return m_monitor; }
    CExtDataOpen& Conversion() { return m_conversion; }
    TablePreviewWindow& Preview() { return m_preview; }
    // Every frame sent and received, from the first: the frame log window reads it, and the
    // assembly gives it the pacer's writes and the opt-in file.
    FrameLog& Frames() { return m_frames; }

  private:
    // Start-up and the connection.
    void FillPortList();
    // The items whose text changed since the last look, the operator's choice kept by its port.
    void RefreshPortList();
    bool OpenLink();
    void StartSession();
    void ClosePort();
    void OnConnect();
    void OnCom();
    void OnHide();
    void OnPortSelected();
    void OnMonitorButton();
    void OnConvertButton();
    void OnPreviewButton();
    void OnFrameLogButton();
    void OnAbout();

    // The timer cycle and what it dispatches.
    void OnTimer(int id);
    void AdvanceSessionClock(int id);
    void OnDeviceGone();
    void Dispatch(const Answer& answer);
    // A parameter memory image, or the parameter block after a download, decoded into the model.
    void LoadParameterImage(ParameterBlockView image);
    void OnProgressReport(std::uint16_t count);
    void FinishTransfer();

    void OnCountClear();
    void OnRawCommand(int id);

    IPort& m_port;
    IDialogs& m_dialogs;
    IWindowSystem& m_windows;
    IDeviceList& m_devices;
    AppOptions m_options;
    DeviceRule m_deviceRule;
    IControls* m_controls = nullptr;
    ITimers* m_timers = nullptr;

    // Before the session, whose ledger tells it of every frame.
    FrameLog m_frames;
    // The transport, the link state and the ledger of owed answers.
    Session m_session;
    CdsSerial& m_serial = m_session.Serial();
    PollCycle& m_cycle = m_session.Cycle();
    // The session's clock: the ticks of the slowest timer running, by its period.
    Session::Clock::time_point m_sessionNow{};
    IndicatorPace m_indicator;
    ChannelModel m_model;
    // The one transfer, and the timers and bar around it.
    ::vorn::Transfer m_transfer;
    TransferRhythm m_rhythm;
    WorkingTable m_table;

    Appearance m_appearance;
    PanelLayout m_panels;
    ChannelPanel m_channelPanel;
    RawRegisterTool m_rawTool;
    TableCommands m_tables;
    // SAVE, OPEN, the compare, the wizard and the parameter download with its reload.
    ConfigurationCommands m_configuration;
    CMtrDlg m_monitor;
    CExtDataOpen m_conversion;
    // Built the first time it is asked for, so that start-up does not pay for its chart.
    TablePreviewWindow m_preview;
    bool m_previewBuilt = false;
    // Built the first time it is asked for, as the preview is.
    FrameLogWindow m_frameLogWindow;
    bool m_frameLogBuilt = false;

    bool m_initialised = false;
    bool m_monitorActive = false;
    bool m_shortcutArmed = false;
    int m_portNumber = 5;
    // The port last opened, or the remembered one before that: it heads the port list.
    int m_lastUsedPort = 5;
    PortList m_portList;
    PortListRefresh m_portListRefresh;
};

}  // namespace vorn
