#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "seams/IDeviceList.h"

namespace vorn {

// A device list for tests: the devices a test plugs in and pulls out, and how often the window
// asked for them.
class FakeDeviceList : public IDeviceList {
  public:
    std::vector<SerialDevice> presentDevices() const override {
        ++m_lookups;
        return m_devices;
    }

    void plugIn(std::string path, std::string byIdName = {}) {
        m_devices.push_back({std::move(path), std::move(byIdName)});
    }
    void pullOut(const std::string& path) {
        std::erase_if(m_devices, [&](const SerialDevice& d) { return d.path == path; });
    }

    int lookups() const { return m_lookups; }

  private:
    std::vector<SerialDevice> m_devices;
    mutable int m_lookups = 0;
};

}  // namespace vorn
