#pragma once

namespace vorn {

// A port error raised while the port is open, in the classes the tool tells apart.
enum class PortError {
    Resource,  // the device stopped being usable (an unplugged USB adapter, a hung-up line)
    NotFound,  // the device is no longer there
    Read,      // a read failed
    Write,     // a write failed
    Other,     // anything else: a line fault such as framing or parity, a timeout, a setting
};

// What the tool makes of it.
enum class PortErrorMeaning {
    Transient,   // ignored, as the line errors always were: the port and the link stay
    DeviceGone,  // the device went away: the link is lost at once, not by the watchdog
};

// The one decision between the two: a resource or not-found error means the device is gone; a
// failed read or write means it only when the device node has gone as well (a USB adapter
// pulled out takes its node with it, a busy or noisy line does not); everything else is a
// passing line error.
PortErrorMeaning MeaningOf(PortError error, bool deviceNodePresent);

}  // namespace vorn
