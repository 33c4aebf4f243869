#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/UnitReport.h"

namespace vorn::cli {

// The lines vorn-cli prints on stdout. As text every line starts with the device and a colon;
// as JSON every line is one object that starts with "device" and "event":
//   {"device":"/dev/ttyUSB0","event":"result","operation":"identify","ok":true,"exit":0,
//    "status":"ok","message":"...", ...the operation's own members}
class OutputFormat {
  public:
    explicit OutputFormat(bool json) : m_json(json) {}

    std::vector<std::string> EventLines(std::string_view device, const UnitEvent& event) const;
    std::string ResultLine(std::string_view device, std::string_view operation,
                           const UnitResult& result) const;

  private:
    bool m_json;
};

}  // namespace vorn::cli
