#include "app/qt/AppAssembly.h"

#include <QDebug>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CVORNDlg.h"
#include "app/qt/LanguageMenu.h"
#include "app/qt/MainWindowBuilder.h"
#include "app/qt/MonitorBuilder.h"
#include "app/qt/PreviewWindow.h"
#include "app/qt/SkinLook.h"
#include "link/DeviceRule.h"
#include "link/PortMemory.h"
#include "qt/QtDeviceList.h"
#include "qt/QtDialogs.h"
#include "qt/QtFiles.h"
#include "qt/QtFrameLogTap.h"
#include "qt/QtLanguage.h"
#include "qt/QtSerialPort.h"
#include "qt/QtWindowHost.h"
#include "qt/QtWindowSystem.h"

namespace vorn {

namespace {

// The devices a --device-format names for the listed ports: the list looks at each of them
// itself, since links to pseudo-terminals are not serial devices to Qt.
std::vector<std::string> NamedDevices(const AppOptions& options) {
    std::vector<std::string> devices;
    // No format, or one the rule does not accept, gives an empty list and no error.
    if (!options.deviceFormat) return devices;
    const std::optional<DeviceRule> rule = DeviceRule::FromFormat(*options.deviceFormat);
    if (!rule) return devices;
    for (int port = PortMemory::FirstListedPort; port <= PortMemory::LastListedPort; ++port) {
        devices.push_back(rule->DeviceFor(port));
    }
    return devices;
}

}  // namespace

AppAssembly::AppAssembly(AppOptions options)
    : m_port(std::make_unique<QtSerialPort>()),
      m_dialogs(std::make_unique<QtDialogs>()),
      m_files(std::make_unique<QtFiles>()),
      m_windows(std::make_unique<QtWindowSystem>()),
      m_devices(std::make_unique<QtDeviceList>(QtDeviceList::ByIdFolder, NamedDevices(options))) {
    SkinLook::RegisterWindows(*m_windows);
    QtLanguage::Use(options.language.value_or(Language::Given));
    const std::optional<std::string> frameLogFile = options.frameLogFile;
    std::optional<std::filesystem::path> languageFile;
    if (options.languageFile) languageFile = *options.languageFile;
    m_logic = std::make_unique<CVORNDlg>(*m_port, *m_dialogs, *m_files, *m_windows, *m_devices,
                                         std::move(options));
    m_frameLogTap = std::make_unique<QtFrameLogTap>(*m_port, m_logic->Frames());
    if (frameLogFile && !m_frameLogTap->OpenFile(*frameLogFile))
        qWarning("Cannot open the frame log file %s", frameLogFile->c_str());
    m_windows->setBuilder(WindowTemplate::TablePreview,
                          PreviewWindow::BuilderFor(m_logic->Preview()));
    m_windows->setBuilder(WindowTemplate::Monitor, MonitorBuilder::BuilderFor(m_logic->Monitor()));
    m_mainWindow = std::make_unique<QtWindowHost>(*m_logic, &MainWindowBuilder::Build, nullptr);
    LanguageMenu::Add(m_mainWindow->window(), std::move(languageFile));
    m_windows->setParent(&m_mainWindow->window());
    m_dialogs->setOwner(&m_mainWindow->window());
}

// Defined here, where the forward-declared types are complete, as the unique_ptr members need for
// deleting them.
AppAssembly::~AppAssembly() = default;

bool AppAssembly::Start() {
    m_logic->OnInitDialog();
    // Showing the window after it has ended would bring it back, so the caller is told to stop
    // instead.
    if (m_mainWindow->window().ended()) return false;
    if (!m_mainWindow->window().isVisible()) m_mainWindow->window().show();
    return true;
}

}  // namespace vorn
