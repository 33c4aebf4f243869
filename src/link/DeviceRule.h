#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vorn {

// How a port number from the list (COM002..COM255, or whatever init.cfg holds) becomes a Linux
// device: one fixed rule reaching the on-board ports, USB adapters and USB CDC devices, or a
// format given with --device-format.
class DeviceRule {
  public:
    // The fixed rule:
    //   1..4 -> /dev/ttyS0..3, 5..104 -> /dev/ttyUSB0..99, 105..204 -> /dev/ttyACM0..99,
    //   205..255 -> /dev/ttyS4..54, any other n >= 1 -> /dev/ttyS<n-1>, n <= 0 -> "" (no device).
    DeviceRule() = default;

    // A rule from a user format; nullopt unless the format is valid (see IsValidFormat).
    static std::optional<DeviceRule> FromFormat(std::string_view format);
    // Exactly one %d (the port number); "%%" stands for a literal percent sign; any other use
    // of % is refused. The format is expanded by hand, never handed to printf.
    static bool IsValidFormat(std::string_view format);
    // Expands a valid format with the port number.
    static std::string FormatPort(std::string_view format, int port);
    static std::string FixedDevice(int port);

    std::string DeviceFor(int port) const;
    bool UsesFormat() const { return m_format.has_value(); }

    // True when path exists and is a character device, directly or through a link.
    static bool DevicePresent(const std::string& path);

  private:
    explicit DeviceRule(std::string format) : m_format(std::move(format)) {}

    std::optional<std::string> m_format;
};

}  // namespace vorn
