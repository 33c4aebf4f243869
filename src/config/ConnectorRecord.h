#pragma once

#include <cstdint>

namespace vorn {

// One connector's settings as the tool believes the unit holds them. Fields a connector does not
// use stay zero (see the model's notes on which connector reads which field).
struct ConnectorRecord {
    int onFlag = 0;  // only ever tested for zero: a position report stores the masked bit
    std::int32_t positionCount = 0;
    int signalType = 0;  // 0 TTL A/B, 1 TTL U/D, 3 TTL P/D; 2 has no name
    int pulseDelay = 0;
    int pulseWidth = 0;
    std::int32_t windowMinimum = 0;
    std::int32_t windowMaximum = 0;
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;
    std::int32_t divisionOffset = 0;
    bool compensationOn = false;
    bool windowRangeOn = false;
    bool reverse = false;
    int homeMethod = 0;
    std::int32_t pulsesPerRevolution = 0;
    std::int32_t negativePulsesPerRevolution = 0;
    std::int32_t pulsesPerRevolutionMinusOne = 0;
    std::int32_t halfPulsesPerRevolution = 0;
    int compensationWord = 0;  // bits 0-2 frequency, 3-4 interpolation, 5-6 distance

    bool operator==(const ConnectorRecord&) const = default;
};

}  // namespace vorn
