/*
 * Converts between typed values and payload bytes, least significant byte first, in both
 * directions. The builders fill fixed-size arrays and the parsers take fixed-size spans, so
 * lengths are settled at compile time and a caller with a run-time length must check it before
 * narrowing its span. The functions hold no state.
 */
#include "protocol/Frames.h"

#include <algorithm>

#include "wire/LittleEndian.h"

namespace vorn {

// Address 0x8074 goes out as 74 80.
RegisterReadPayload BuildRegisterRead(std::uint16_t address) {
    RegisterReadPayload payload{};
    le::Write16(std::span(payload).first<2>(), address);
    return payload;
}

RegisterWritePayload BuildRegisterWrite(std::uint16_t address, std::uint32_t value) {
    RegisterWritePayload payload{};
    le::Write16(std::span(payload).first<2>(), address);
    le::Write32(std::span(payload).subspan<2, 4>(), value);
    return payload;
}

BlockWritePayload BuildBlockWrite(std::uint16_t address,
                                  std::span<const std::uint8_t, BlockWriteDataSize> data) {
    BlockWritePayload payload{};
    le::Write16(std::span(payload).first<2>(), address);
    // The data follows the two address bytes and fills the rest of the array exactly.
    std::copy(data.begin(), data.end(), payload.begin() + 2);
    return payload;
}

PositionReport ParsePositionReport(std::span<const std::uint8_t, rsp::PositionReportLength> p) {
    PositionReport report;
    for (std::size_t k = 0; k < 4; ++k) {
        // Count k occupies bytes 4k to 4k+3, so CN3 (k = 2) reads bytes 8 to 11. The cast makes FF
        // FF FF FF a count of -1.
        report.counts[k] =
            static_cast<std::int32_t>(le::Read32(std::span<const std::uint8_t, 4>(&p[4 * k], 4)));
    }
    // The last word has one byte per connector, with the flag in its lowest bit.
    const std::uint32_t flags = le::Read32(p.subspan<16, 4>());
    // Stored as the masked bits, not shifted down: the tool only tests them for zero.
    report.onFlags = {static_cast<int>(flags & 0x1), static_cast<int>(flags & 0x100),
                      static_cast<int>(flags & 0x10000), static_cast<int>(flags & 0x1000000)};
    return report;
}

std::uint16_t ParseProgressCount(std::span<const std::uint8_t, rsp::ProgressReportLength> p) {
    return le::Read16(p);
}

RegisterValue ParseRegisterValue(std::span<const std::uint8_t, rsp::RegisterValueLength> p) {
    RegisterValue response;
    response.lo = p[0];
    response.hi = p[1];
    response.address = le::Read16(p.first<2>());
    response.value = le::Read32(p.subspan<2, 4>());
    return response;
}

// A 24-bit value fits an int without ever turning negative.
Identification ParseIdentification(std::span<const std::uint8_t, rsp::IdentificationLength> p) {
    // Bytes 3 and 7 are not part of the versions.
    return Identification{static_cast<int>(le::Read24(p.first<3>())),
                          static_cast<int>(le::Read24(p.subspan<4, 3>()))};
}

}  // namespace vorn
