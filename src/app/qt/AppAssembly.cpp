#include "app/qt/AppAssembly.h"

#include <QDebug>
#include <optional>
#include <utility>

#include "app/CVORNDlg.h"
#include "app/qt/MainWindowBuilder.h"
#include "app/qt/MonitorBuilder.h"
#include "app/qt/PreviewWindow.h"
#include "app/qt/SkinLook.h"
#include "platform/qt/QtDeviceList.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtFiles.h"
#include "platform/qt/QtFrameLogTap.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/qt/QtWindowSystem.h"

namespace vorn {

AppAssembly::AppAssembly(AppOptions options)
    : m_port(std::make_unique<QtSerialPort>()),
      m_dialogs(std::make_unique<QtDialogs>()),
      m_files(std::make_unique<QtFiles>()),
      m_windows(std::make_unique<QtWindowSystem>()),
      m_devices(std::make_unique<QtDeviceList>()) {
    SkinLook::RegisterWindows(*m_windows);
    const std::optional<std::string> frameLogFile = options.frameLogFile;
    m_logic = std::make_unique<CVORNDlg>(*m_port, *m_dialogs, *m_files, *m_windows, *m_devices,
                                         std::move(options));
    m_frameLogTap = std::make_unique<QtFrameLogTap>(*m_port, m_logic->Frames());
    if (frameLogFile && !m_frameLogTap->OpenFile(*frameLogFile))
        qWarning("Cannot open the frame log file %s", frameLogFile->c_str());
    m_windows->setBuilder(WindowTemplate::TablePreview,
                          PreviewWindow::BuilderFor(m_logic->Preview()));
    m_windows->setBuilder(WindowTemplate::Monitor, MonitorBuilder::BuilderFor(m_logic->Monitor()));
    m_mainWindow = std::make_unique<QtWindowHost>(*m_logic, &MainWindowBuilder::Build, nullptr);
    m_windows->setParent(&m_mainWindow->window());
    m_dialogs->setOwner(&m_mainWindow->window());
}

AppAssembly::~AppAssembly() = default;

bool AppAssembly::Start() {
    m_logic->OnInitDialog();
    if (m_mainWindow->window().ended()) return false;
    if (!m_mainWindow->window().isVisible()) m_mainWindow->window().show();
    return true;
}

}  // namespace vorn
