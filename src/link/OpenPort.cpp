/*
 * Connects in a fixed order, returning early when the open fails, so line settings and the
 * remembered number change only for an open port.
 */
#include "link/OpenPort.h"

#include "link/PortMemory.h"

namespace vorn {

bool OpenPort(CdsSerial& serial, const DeviceRule& rule, int port,
              const std::filesystem::path& rememberedPortFile) {
    if (serial.IsOpen()) serial.Close();
    if (!serial.Open(rule.DeviceFor(port))) return false;
    serial.SetLine(19200, 8, 'N', 1);
    serial.SetHandshakingOff();
    PortMemory::WriteRememberedPort(rememberedPortFile, port);
    return true;
}

}  // namespace vorn
