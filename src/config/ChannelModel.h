#pragma once

#include <array>
#include <cstdint>

#include "config/ConnectorRecord.h"
#include "config/ParameterBlock.h"
#include "wire/Codes.h"

namespace vorn {

// CN2..CN4: the outputs with a ratio, a window range and a pulse shape.
constexpr bool IsOutput(int connector) {
    return connector >= 2 && connector <= 4;
}

// Bit 2 of the unit type code: the resolution presentation instead of the scale pitch one.
constexpr bool IsResolutionPresentation(int unitTypeCode) {
    return (unitTypeCode & 4) != 0;
}

// Compensation values derived from a connector's compensation word; the cleared word gives
// factor 1 and distance 8192, which is what a connector shows before the unit reports a word.
struct CompensationDerived {
    int interpolationFactor = 1;
    int distance = 8192;
    bool operator==(const CompensationDerived&) const = default;
};

// The tool's whole picture of the unit: four connector records, the unit-wide fields, the
// parameter block with its type byte cell, and the selected connector.
struct ChannelModel {
    std::array<ConnectorRecord, 4> connectors{};  // index 0 is CN1

    int unitTypeCode = 0;       // bit 0: tables available; bit 2: resolution presentation
    int interpolationCode = 0;  // 0..7
    int minimumEdgeCode = 0;    // 0, 8, ..., 56 (bits 3-5 in place)
    float resolution = 0.0f;    // nanometres per count
    float scalePitch = 0.0f;    // micrometres
    std::uint32_t connectorFlags = 0;
    int osVersion = 0;  // three bytes, least significant first
    int ipVersion = 0;
    ParameterBlock parameterBlock{};
    std::uint8_t typeByteCell = 0;  // the type byte of the configuration file last opened

    std::array<CompensationDerived, 2> derived{};  // CN1, CN2

    int selectedConnector = 1;

    ConnectorRecord& connector(int k) { return connectors[static_cast<std::size_t>(k - 1)]; }
    const ConnectorRecord& connector(int k) const {
        return connectors[static_cast<std::size_t>(k - 1)];
    }
    bool resolutionPresentation() const { return IsResolutionPresentation(unitTypeCode); }
    bool tablesAvailable() const { return (unitTypeCode & 1) != 0; }
    bool operator==(const ChannelModel&) const = default;
};

}  // namespace vorn
