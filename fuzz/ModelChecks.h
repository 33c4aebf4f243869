/*
 * Aborts through Check at the first model field outside its register bits, or the first derived
 * value that disagrees with its compensation word. The model is only read, so a target can go on
 * comparing it afterwards.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "config/ChannelModel.h"

namespace vorn::fuzz {

// What any bytes from outside may leave in the channel model: every field within what its
// register bits can hold, and the compensation values derived from the words they belong to.
inline void CheckModel(const ChannelModel& model) {
    Check(model.selectedConnector >= 1 && model.selectedConnector <= 4,
          "the selected connector is CN1..CN4");
    Check(model.unitTypeCode >= 0 && model.unitTypeCode <= 15, "the unit type code has 4 bits");
    Check(model.interpolationCode >= 0 && model.interpolationCode <= 7,
          "the interpolation code has 3 bits");
    // The code is not shifted down, so the values that pass are 0, 8, 16 and so on up to 56.
    Check(model.minimumEdgeCode >= 0 && model.minimumEdgeCode <= 0x38 &&
              model.minimumEdgeCode % 8 == 0,
          "the minimum edge code is bits 3-5 in place");
    for (int k = 1; k <= 4; ++k) {
        const ConnectorRecord& record = model.connector(k);
        // Each connector has its own byte: for CN3 the mask is 1 << 16, so its flag may be 0, 1 or
        // 65536.
        const int mask = 1 << (8 * (k - 1));
        Check(record.onFlag == 0 || record.onFlag == 1 || record.onFlag == mask,
              "an on flag is a register bit, masked in place or at bit 0");
        Check(record.signalType >= 0 && record.signalType <= 3, "the signal type has 2 bits");
        Check(record.homeMethod >= 0 && record.homeMethod <= 15, "a home method has 4 bits");
        Check(record.pulseWidth >= 0 && record.pulseWidth <= 0xFFFFFF, "a pulse width has 24 bits");
        Check(record.pulseDelay >= 0 && record.pulseDelay <= 0xFF, "a pulse delay has 8 bits");
        Check(record.compensationWord >= 0 && record.compensationWord <= 0xFFFF,
              "a compensation word has 16 bits");
    }
    for (std::size_t c = 0; c < model.derived.size(); ++c) {
        const CompensationDerived& derived = model.derived[c];
        const int word = model.connectors[c].compensationWord;
        // A word of 0x50 has 2 in bits 3-4, giving factor 4, and 2 in bits 5-6, giving distance
        // 32768.
        Check(derived.interpolationFactor == 1 << ((word >> 3) & 3),
              "the interpolation factor follows bits 3-4 of the word");
        // A table is needed because the last step is fourfold: 8192 << 3 would give 65536, not
        // 131072.
        const int distances[] = {8192, 16384, 32768, 131072};
        Check(derived.distance == distances[(word >> 5) & 3],
              "the compensation distance follows bits 5-6 of the word");
    }
}

}  // namespace vorn::fuzz
