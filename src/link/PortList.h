#pragma once

#include <span>
#include <string>
#include <vector>

#include "link/DeviceRule.h"
#include "link/PortMemory.h"
#include "seams/IDeviceList.h"

namespace vorn {

// The items of the port list, COM002..COM255: the port last used first (when it is one of them),
// then the rest in number order. Each item names the device the rule opens for its port and marks
// a present device, with its by-id name beside it. The one mapping between an item's index and its
// port number: the selection, the remembered port's preselection and the tests all go through it.
class PortList {
  public:
    static constexpr int ItemCount = PortMemory::LastListedPort - PortMemory::FirstListedPort + 1;

    // No items: PortAt and IndexOf give -1.
    PortList() = default;
    PortList(const DeviceRule& rule, int lastUsedPort, std::span<const SerialDevice> present = {});

    int Count() const { return static_cast<int>(m_texts.size()); }
    // The port of an item, -1 for an index without one.
    int PortAt(int index) const { return Count() > 0 ? PortAt(index, m_lastUsed) : -1; }
    // The item of a port, -1 for a port the list does not hold.
    int IndexOf(int port) const { return Count() > 0 ? IndexOf(port, m_lastUsed) : -1; }

    // The mapping itself, for the full list that lastUsedPort heads (a port outside the list
    // heads nothing), without the items' texts.
    static int PortAt(int index, int lastUsedPort);
    static int IndexOf(int port, int lastUsedPort);
    const std::string& Text(int index) const { return m_texts.at(static_cast<std::size_t>(index)); }

    // "COM007  /dev/ttyUSB2", with "  (present)" and, when it has one, "  " and the by-id name
    // after it for a present device.
    static std::string ItemText(const DeviceRule& rule, int port, const SerialDevice* present);

  private:
    static bool Listed(int port) {
        return port >= PortMemory::FirstListedPort && port <= PortMemory::LastListedPort;
    }

    int m_lastUsed = 0;
    std::vector<std::string> m_texts;
};

}  // namespace vorn
