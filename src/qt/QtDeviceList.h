#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "seams/IDeviceList.h"

namespace vorn {

// The serial devices Qt finds (QSerialPortInfo), each with the by-id link that points to it. A
// link whose target Qt did not list still counts when the target is a character device: udev
// made it for a serial device. Pseudo-terminals are in neither list: the devices a
// --device-format names (vorn-sim's links to its pseudo-terminals) are each looked at themselves,
// and one that is there counts under the name the format gives it.
class QtDeviceList : public IDeviceList {
  public:
    static constexpr const char* ByIdFolder = "/dev/serial/by-id";

    explicit QtDeviceList(std::filesystem::path byIdFolder = ByIdFolder,
                          std::vector<std::string> namedDevices = {});

    // In the order of their paths.
    std::vector<SerialDevice> presentDevices() const override;

  private:
    std::filesystem::path m_byIdFolder;
    std::vector<std::string> m_namedDevices;
};

}  // namespace vorn
