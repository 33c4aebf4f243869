/*
 * Maps a port number to a device path, by the user's format when one was accepted, else by fixed
 * ranges. FromFormat is the gate: FormatPort does no checking of its own and relies on
 * IsValidFormat having passed.
 */
#include "link/DeviceRule.h"

#include <filesystem>
#include <system_error>

namespace vorn {

std::optional<DeviceRule> DeviceRule::FromFormat(std::string_view format) {
    if (!IsValidFormat(format)) return std::nullopt;
    return DeviceRule(std::string(format));
}

bool DeviceRule::IsValidFormat(std::string_view format) {
    int numbers = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 >= format.size()) return false;
        // Stepping over the second character keeps pairs together: in "%%d" the d is plain text,
        // so no number is counted and the format is refused.
        const char next = format[++i];
        if (next == 'd') {
            ++numbers;
        } else if (next != '%') {
            return false;
        }
    }
    return numbers == 1;
}

std::string DeviceRule::FormatPort(std::string_view format, int port) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char next = format[++i];
            if (next == 'd') {
                out += std::to_string(port);
            } else {
                out += next;
            }
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string DeviceRule::FixedDevice(int port) {
    if (port <= 0) return {};
    if (port <= 4) return "/dev/ttyS" + std::to_string(port - 1);
    if (port <= 104) return "/dev/ttyUSB" + std::to_string(port - 5);
    if (port <= 204) return "/dev/ttyACM" + std::to_string(port - 105);
    // Continues the ttyS numbers where the first range stopped: port 4 gives ttyS3, port 205 gives
    // ttyS4.
    if (port <= 255) return "/dev/ttyS" + std::to_string(port - 201);
    return "/dev/ttyS" + std::to_string(port - 1);
}

std::string DeviceRule::DeviceFor(int port) const {
    return m_format ? FormatPort(*m_format, port) : FixedDevice(port);
}

bool DeviceRule::DevicePresent(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // The error_code overload returns false for a missing path instead of throwing.
    return std::filesystem::is_character_file(path, ec);
}

}  // namespace vorn
