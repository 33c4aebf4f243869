#pragma once

#include <filesystem>
#include <vector>

#include "platform/IDeviceList.h"

namespace vorn {

// The serial devices Qt finds (QSerialPortInfo), each with the by-id link that points to it. A
// link whose target Qt did not list still counts when the target is a character device: udev
// made it for a serial device. Pseudo-terminals are in neither list.
class QtDeviceList : public IDeviceList {
  public:
    static constexpr const char* ByIdFolder = "/dev/serial/by-id";

    explicit QtDeviceList(std::filesystem::path byIdFolder = ByIdFolder);

    // In the order of their paths.
    std::vector<SerialDevice> presentDevices() const override;

  private:
    std::filesystem::path m_byIdFolder;
};

}  // namespace vorn
