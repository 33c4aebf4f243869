/*
 * Builds the port list's texts once, in the constructor, by running each index through the static
 * PortAt and matching the rule's device against the present ones. PortAt and IndexOf are inverses
 * for listed ports and must change together.
 */
#include "link/PortList.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace vorn {

PortList::PortList(const DeviceRule& rule, int lastUsedPort, std::span<const SerialDevice> present)
    : m_lastUsed(lastUsedPort) {
    m_texts.reserve(ItemCount);
    for (int index = 0; index < ItemCount; ++index) {
        const int port = PortAt(index, m_lastUsed);
        const std::string device = rule.DeviceFor(port);
        const auto found = std::find_if(present.begin(), present.end(),
                                        [&](const SerialDevice& d) { return d.path == device; });
        m_texts.push_back(ItemText(rule, port, found == present.end() ? nullptr : &*found));
    }
}

int PortList::PortAt(int index, int lastUsedPort) {
    if (index < 0 || index >= ItemCount) return -1;
    if (!Listed(lastUsedPort)) return index + PortMemory::FirstListedPort;
    if (index == 0) return lastUsedPort;
    // The ports below the last used one move down by its item at the top.
    const int port = index - 1 + PortMemory::FirstListedPort;
    // With port 5 last used, index 3 gives port 4, but index 4 computes 5, already at the top, and
    // so gives 6.
    return port < lastUsedPort ? port : port + 1;
}

int PortList::IndexOf(int port, int lastUsedPort) {
    if (!Listed(port)) return -1;
    const int index = port - PortMemory::FirstListedPort;
    if (!Listed(lastUsedPort)) return index;
    if (port == lastUsedPort) return 0;
    // With port 5 last used, port 4 moves from index 2 to 3, while port 6 keeps index 4.
    return port < lastUsedPort ? index + 1 : index;
}

std::string PortList::ItemText(const DeviceRule& rule, int port, const SerialDevice* present) {
    std::array<char, 16> number{};
    std::snprintf(number.data(), number.size(), "COM%03d", port);
    std::string item = number.data();
    const std::string device = rule.DeviceFor(port);
    // Without a device for the port, the item is the bare number, such as COM007.
    if (device.empty()) return item;
    item += "  " + device;
    if (!present) return item;
    item += "  (present)";
    if (!present->byIdName.empty()) item += "  " + present->byIdName;
    return item;
}

}  // namespace vorn
