#pragma once

#include <string>
#include <vector>

namespace vorn {

// A serial device present on the machine: its node, and the stable name udev gives it under
// /dev/serial/by-id when it has one ("usb-FTDI_FT232R_USB_UART_A10KXYZ-if00-port0").
struct SerialDevice {
    std::string path;
    std::string byIdName;
    bool operator==(const SerialDevice&) const = default;
};

// The serial devices present now. Asked only while the COM panel is shown, about once a second,
// so that neither the window's start nor an idle window pays for a look-up.
class IDeviceList {
  public:
    virtual ~IDeviceList() = default;

    virtual std::vector<SerialDevice> presentDevices() const = 0;
};

}  // namespace vorn
