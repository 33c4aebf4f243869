#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QSerialPortInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "qt/QtDeviceList.h"

// The Qt device list on the real machine. A pseudo-terminal, like vorn-sim's, is not among the
// ports QSerialPortInfo lists (it has no tty driver device), so the by-id resolution is tested on
// a folder of links made here, standing for /dev/serial/by-id: to a pseudo-terminal opened by the
// test, through a second link, dangling, and to a plain file.
namespace vorn {
namespace {

namespace fs = std::filesystem;

class PseudoTerminal {
  public:
    PseudoTerminal() : m_master(::posix_openpt(O_RDWR | O_NOCTTY)) {
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0) {
            if (const char* name = ::ptsname(m_master)) m_path = name;
        }
    }
    ~PseudoTerminal() {
        if (m_master >= 0) ::close(m_master);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& path() const { return m_path; }

  private:
    int m_master;
    std::string m_path;
};

std::set<std::string> QtPorts() {
    std::set<std::string> paths;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        paths.insert(info.systemLocation().toStdString());
    }
    return paths;
}

std::set<std::string> PathsOf(const std::vector<SerialDevice>& devices) {
    std::set<std::string> paths;
    for (const SerialDevice& d : devices) paths.insert(d.path);
    return paths;
}

TEST(QtDeviceList, ByIdLinksNameTheDevicesTheyResolveTo) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const fs::path root = temp.path().toStdString();
    const fs::path byId = root / "by-id";
    fs::create_directories(byId);
    fs::create_directories(root / "elsewhere");
    PseudoTerminal pty;
    ASSERT_FALSE(pty.path().empty());
    std::ofstream(root / "plain") << "x";

    fs::create_symlink(pty.path(), byId / "usb-FTDI_FT232R_USB_UART_A10KXYZ-if00-port0");
    fs::create_symlink(pty.path(), byId / "usb-Second_Name_For_It-if00-port0");
    fs::create_symlink("/dev/null", root / "elsewhere" / "relay");
    fs::create_symlink(root / "elsewhere" / "relay", byId / "usb-Through_A_Link-if00");
    fs::create_symlink(root / "missing", byId / "usb-Dangling-if00");
    fs::create_symlink(root / "plain", byId / "usb-Plain_File-if00");
    std::ofstream(byId / "not-a-link") << "x";

    const std::vector<SerialDevice> devices = QtDeviceList(byId).presentDevices();

    const auto named = [&](const std::string& path) {
        const auto it = std::find_if(devices.begin(), devices.end(),
                                     [&](const SerialDevice& d) { return d.path == path; });
        return it == devices.end() ? std::string("(absent)") : it->byIdName;
    };
    // The first link by name, when two point at one device.
    EXPECT_EQ(named(pty.path()), "usb-FTDI_FT232R_USB_UART_A10KXYZ-if00-port0");
    EXPECT_EQ(named("/dev/null"), "usb-Through_A_Link-if00");
    EXPECT_EQ(named((root / "plain").string()), "(absent)");
    EXPECT_EQ(named((root / "missing").string()), "(absent)");
    EXPECT_EQ(named((byId / "not-a-link").string()), "(absent)");
    // Nothing Qt lists is lost, and the list is in the order of the paths, each once.
    std::set<std::string> expected = QtPorts();
    expected.insert(pty.path());
    expected.insert("/dev/null");
    EXPECT_EQ(PathsOf(devices), expected);
    EXPECT_EQ(devices.size(), expected.size());
    EXPECT_TRUE(std::is_sorted(
        devices.begin(), devices.end(),
        [](const SerialDevice& a, const SerialDevice& b) { return a.path < b.path; }));
}

TEST(QtDeviceList, WithoutTheByIdFolderItIsWhatQtLists) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::vector<SerialDevice> devices =
        QtDeviceList(fs::path(temp.path().toStdString()) / "none").presentDevices();
    EXPECT_EQ(PathsOf(devices), QtPorts());
    for (const SerialDevice& d : devices) EXPECT_EQ(d.byIdName, "") << d.path;
}

// A --device-format's devices, links to pseudo-terminals as vorn-sim makes them, count under the
// name the format gives them when they are there; one that is missing or not a device does not.
TEST(QtDeviceList, DevicesAFormatNamesCountWhenThere) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const fs::path root = temp.path().toStdString();
    PseudoTerminal pty;
    ASSERT_FALSE(pty.path().empty());
    fs::create_symlink(pty.path(), root / "COM5");
    std::ofstream(root / "COM6") << "x";
    const std::vector<std::string> named = {(root / "COM4").string(), (root / "COM5").string(),
                                            (root / "COM6").string()};

    const std::vector<SerialDevice> devices = QtDeviceList(root / "none", named).presentDevices();

    std::set<std::string> expected = QtPorts();
    expected.insert((root / "COM5").string());
    EXPECT_EQ(PathsOf(devices), expected);
}

}  // namespace
}  // namespace vorn
