/*
 * Sorts port errors into passing and final ones, consulting the device node only for failed reads
 * and writes.
 */
#include "link/PortErrorMeaning.h"

namespace vorn {

PortErrorMeaning MeaningOf(PortError error, bool deviceNodePresent) {
    switch (error) {
        case PortError::Resource:
        case PortError::NotFound:
            return PortErrorMeaning::DeviceGone;
        case PortError::Read:
        case PortError::Write:
            return deviceNodePresent ? PortErrorMeaning::Transient : PortErrorMeaning::DeviceGone;
        case PortError::Other:
            break;
    }
    // Reached by Other and by values outside the enumeration.
    return PortErrorMeaning::Transient;
}

}  // namespace vorn
