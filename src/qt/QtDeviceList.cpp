#include "qt/QtDeviceList.h"

#include <QSerialPortInfo>
#include <map>
#include <string>
#include <system_error>
#include <utility>

#include "link/DeviceRule.h"

namespace vorn {

namespace {

// The folder's links by name, each with the path it resolves to; a dangling link or a folder that
// is missing (no USB serial device plugged in) gives nothing.
std::map<std::string, std::string> LinkTargets(const std::filesystem::path& folder) {
    std::map<std::string, std::string> targets;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_symlink(ec)) continue;
        std::error_code resolveError;
        const std::filesystem::path target = std::filesystem::canonical(it->path(), resolveError);
        if (!resolveError) targets.emplace(it->path().filename().string(), target.string());
    }
    return targets;
}

}  // namespace

QtDeviceList::QtDeviceList(std::filesystem::path byIdFolder, std::vector<std::string> namedDevices)
    : m_byIdFolder(std::move(byIdFolder)), m_namedDevices(std::move(namedDevices)) {}

std::vector<SerialDevice> QtDeviceList::presentDevices() const {
    std::map<std::string, std::string> byPath;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        byPath.emplace(info.systemLocation().toStdString(), std::string());
    }
    // The first link by name, when several point at one device.
    for (const auto& [name, target] : LinkTargets(m_byIdFolder)) {
        auto it = byPath.find(target);
        if (it == byPath.end()) {
            if (!DeviceRule::DevicePresent(target)) continue;
            it = byPath.emplace(target, std::string()).first;
        }
        if (it->second.empty()) it->second = name;
    }
    for (const std::string& path : m_namedDevices) {
        if (!byPath.contains(path) && DeviceRule::DevicePresent(path)) byPath.emplace(path, "");
    }
    std::vector<SerialDevice> devices;
    devices.reserve(byPath.size());
    for (auto& [path, name] : byPath) devices.push_back({path, std::move(name)});
    return devices;
}

}  // namespace vorn
