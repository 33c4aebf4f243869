#pragma once

#include <filesystem>

#include "link/CdsSerial.h"
#include "link/DeviceRule.h"

namespace vorn {

// Connects the transport to the port of the given number: closes it if open, opens the device
// the rule names, and on success sets 19200 8N1 with handshaking off (results ignored, modem
// lines fail on pseudo-terminals) and remembers the number in rememberedPortFile (failures
// ignored). On failure returns false, leaves the port closed and the file untouched; the reason
// is serial.LastOpenFailure(). Shows nothing either way.
bool OpenPort(CdsSerial& serial, const DeviceRule& rule, int port,
              const std::filesystem::path& rememberedPortFile);

}  // namespace vorn
