#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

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

namespace vorn::fuzz {

// A field of the model that the unit keeps in a register: the bits of a register value response
// for `responseAddress` (0: none) and of the parameter memory image's copy at `imageOffset` (-1:
// none) it is taken from, `shift` on under the mask.
struct RegisterField {
    const char* name;
    std::uint16_t responseAddress;
    int imageOffset;
    int shift;
    std::uint32_t responseMask;
    std::uint32_t imageMask;
    std::uint32_t value;  // the model's
};

// The value of the field in a parameter memory image (or the parameter block).
inline std::uint32_t ImageBits(const RegisterField& field, std::span<const std::uint8_t> block) {
    const auto at = static_cast<std::size_t>(field.imageOffset);
    const std::uint32_t v = static_cast<std::uint32_t>(block[at]) |
                            static_cast<std::uint32_t>(block[at + 1]) << 8 |
                            static_cast<std::uint32_t>(block[at + 2]) << 16 |
                            static_cast<std::uint32_t>(block[at + 3]) << 24;
    return (v >> field.shift) & field.imageMask;
}

// Every register-backed field of the model, in a fixed order, so two models' lists pair up.
inline std::array<RegisterField, 37> RegisterFields(const ChannelModel& m) {
    constexpr std::uint32_t all = 0xFFFFFFFF;
    const auto u = [](auto v) { return static_cast<std::uint32_t>(v); };
    const auto full = [&](const char* name, std::uint16_t address, auto v) {
        return RegisterField{name, address, address - 0x8000, 0, all, all, u(v)};
    };
    std::array<RegisterField, 37> fields{};
    std::size_t n = 0;
    fields[n++] = full("connector flags", 0x8000, m.connectorFlags);
    // The identity register carries the codes in a response; the image has them at 0x8004.
    fields[n++] = {"interpolation code", 0x8804, 4, 0, 7, 7, u(m.interpolationCode)};
    fields[n++] = {"minimum edge code", 0x8804, 4, 0, 0x38, 0x38, u(m.minimumEdgeCode)};
    fields[n++] = {"unit type code", 0x8804, -1, 16, 0xF, 0, u(m.unitTypeCode)};
    fields[n++] = {"CN1 compensation word",           0x800C, 12, 0, 0xFFFF, 0xFFFF,
                   u(m.connector(1).compensationWord)};
    fields[n++] = {"CN2 compensation word",           0x800C, 12, 16, 0xFFFF, 0xFFFF,
                   u(m.connector(2).compensationWord)};
    // A response carries two bits of each home method, the image four.
    fields[n++] = {"CN1 home method", 0x8010, 16, 0, 3, 0xF, u(m.connector(1).homeMethod)};
    fields[n++] = {"CN2 home method", 0x8010, 16, 8, 3, 0xF, u(m.connector(2).homeMethod)};
    for (int k = 1; k <= 2; ++k) {
        const ConnectorRecord& r = m.connector(k);
        const auto p = static_cast<std::uint16_t>(0x8030 + 0x30 * (k - 1));
        fields[n++] = full("pulses per revolution", p, r.pulsesPerRevolution);
        fields[n++] = full("negative pulses per revolution", p + 4, r.negativePulsesPerRevolution);
        fields[n++] = full("pulses per revolution minus one", p + 8, r.pulsesPerRevolutionMinusOne);
        fields[n++] = full("half pulses per revolution", p + 12, r.halfPulsesPerRevolution);
    }
    for (int k = 2; k <= 4; ++k) {
        const ConnectorRecord& r = m.connector(k);
        const auto b = static_cast<std::uint16_t>(0x8040 + 0x30 * (k - 2));
        fields[n++] = full("denominator", b, r.denominator);
        fields[n++] = full("numerator", b + 4, r.numerator);
        fields[n++] = full("window minimum", b + 8, r.windowMinimum);
        fields[n++] = full("window maximum", b + 12, r.windowMaximum);
        fields[n++] = full("division offset", b + 16, r.divisionOffset);
        fields[n++] = {"pulse width",   static_cast<std::uint16_t>(b + 20),
                       b + 20 - 0x8000, 0,
                       0xFFFFFF,        0xFFFFFF,
                       u(r.pulseWidth)};
        fields[n++] = {
            "pulse delay",  static_cast<std::uint16_t>(b + 20), b + 20 - 0x8000, 24, 0xFF, 0xFF,
            u(r.pulseDelay)};
    }
    return fields;
}

// The connector byte's fields as the flags word has them: the word and the records are set
// together, from a response for 0x8000 or from the image.
inline void CheckConnectorBytes(const ChannelModel& model) {
    for (int k = 1; k <= 4; ++k) {
        const std::uint32_t byte = (model.connectorFlags >> (8 * (k - 1))) & 0xFF;
        const ConnectorRecord& record = model.connector(k);
        Check(record.reverse == ((byte & 2) != 0), "reverse is bit 1 of the connector byte");
        Check(record.signalType == static_cast<int>((byte >> 2) & 3),
              "the signal type is bits 2-3 of the connector byte");
        if (k >= 2) {
            Check(record.windowRangeOn == ((byte & 0x10) != 0),
                  "window range on is bit 4 of the connector byte");
        }
        // CN3's and CN4's come only from the image, which a later response does not touch.
        if (k <= 2) {
            Check(record.compensationOn == ((byte & 0x20) != 0),
                  "compensation on is bit 5 of the connector byte");
        }
    }
}

}  // namespace vorn::fuzz
