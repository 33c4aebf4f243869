#include "protocol/ImageDecoder.h"

#include <cstdio>
#include <cstring>

#include "config/ChannelModelOps.h"
#include "wire/LittleEndian.h"

namespace vorn {

namespace {

using Block = std::span<const std::uint8_t, ParameterBlockSize>;

std::int32_t Value(Block block, int offset) {
    return static_cast<std::int32_t>(
        le::Read32(std::span<const std::uint8_t, 4>(block.data() + offset, 4)));
}

void DecodeRotary(ConnectorRecord& record, Block block, int base) {
    record.pulsesPerRevolution = Value(block, base);
    record.negativePulsesPerRevolution = Value(block, base + 4);
    record.pulsesPerRevolutionMinusOne = Value(block, base + 8);
    record.halfPulsesPerRevolution = Value(block, base + 12);
}

// One register of the image, by its offset; offsets nothing reads are passed over.
void DecodeOffset(ChannelModel& model, Block block, int n) {
    const auto b = [&](int at) { return static_cast<int>(block[static_cast<std::size_t>(at)]); };
    switch (n) {
        case 0:
            ApplyConnectorFlags(model, static_cast<std::uint32_t>(Value(block, 0)), true);
            return;
        case 4:
            model.interpolationCode = b(4) & 7;
            model.minimumEdgeCode = b(4) & 0x38;
            return;
        case 8:
            model.osVersion = Value(block, 8);
            return;
        case 12:
            SetCompensationWord(model, 1, b(12) | (b(13) << 8));
            SetCompensationWord(model, 2, b(14) | (b(15) << 8));
            return;
        case 16:
            model.connector(1).homeMethod = b(16) & 0xF;
            model.connector(2).homeMethod = b(17) & 0xF;
            return;
        default:
            break;
    }
    for (int k = 1; k <= 2; ++k) {
        if (n == addr::RotaryBase(k) - addr::ParameterBase) {
            DecodeRotary(model.connector(k), block, n);
            return;
        }
    }
    for (int k = 2; k <= 4; ++k) {
        const int base = addr::GroupBase(k) - addr::ParameterBase;
        ConnectorRecord& record = model.connector(k);
        switch (n - base) {
            case 0:
                record.denominator = Value(block, n);
                return;
            case 4:
                record.numerator = Value(block, n);
                return;
            case 8:
                record.windowMinimum = Value(block, n);
                return;
            case 12:
                record.windowMaximum = Value(block, n);
                return;
            case 16:
                record.divisionOffset = Value(block, n);
                return;
            case 20:
                record.pulseWidth = b(n) | (b(n + 1) << 8) | (b(n + 2) << 16);
                record.pulseDelay = b(n + 3);
                return;
            default:
                break;
        }
    }
}

}  // namespace

void DecodeParameterImage(ChannelModel& model, Block image,
                          const std::function<void(int n)>& progress) {
    // After a download the image is the parameter block itself; memmove copes with that.
    std::memmove(model.parameterBlock.data(), image.data(), image.size());
    const Block block(model.parameterBlock);
    for (int n = 0; n < MemoryImageSize; n += 4) {
        if (progress) progress(n);
        if (n < ParameterBlockSize) DecodeOffset(model, block, n);
    }
}

std::string WindowTitle(const ChannelModel& model) {
    const auto byte = [](int version, int i) { return (version >> (8 * i)) & 0xFF; };
    char title[64];
    std::snprintf(title, sizeof title, "VORN (OS: %02x%02x%02x,IP: %02x%02x%02x)",
                  byte(model.osVersion, 0), byte(model.osVersion, 1), byte(model.osVersion, 2),
                  byte(model.ipVersion, 0), byte(model.ipVersion, 1), byte(model.ipVersion, 2));
    return title;
}

}  // namespace vorn
