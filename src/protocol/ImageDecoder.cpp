#include "protocol/ImageDecoder.h"

#include <cstdio>
#include <cstring>

#include "config/ChannelModelOps.h"
#include "protocol/RegisterCodec.h"
#include "wire/LittleEndian.h"

namespace vorn {

namespace {

using Block = std::span<const std::uint8_t, ParameterBlockSize>;

std::int32_t Value(Block block, int offset) {
    return static_cast<std::int32_t>(
        le::Read32(std::span<const std::uint8_t, 4>(block.data() + offset, 4)));
}

// A register's place in the image.
constexpr int Offset(std::uint16_t address) {
    return address - addr::ParameterBase;
}

// One register of the image, by its offset; offsets nothing reads are passed over.
void DecodeOffset(ChannelModel& model, Block block, int n) {
    const auto b = [&](int at) { return static_cast<int>(block[static_cast<std::size_t>(at)]); };
    switch (n) {
        case Offset(addr::ConnectorFlags):
            ApplyConnectorFlags(model, static_cast<std::uint32_t>(Value(block, n)), true);
            return;
        case Offset(addr::UnitConfiguration):
            model.interpolationCode = b(n) & 7;
            model.minimumEdgeCode = b(n) & 0x38;
            return;
        case Offset(addr::OsVersion):
            model.osVersion = Value(block, n);
            return;
        case Offset(addr::CompensationWords):
            SetCompensationWord(model, 1, b(n) | (b(n + 1) << 8));
            SetCompensationWord(model, 2, b(n + 2) | (b(n + 3) << 8));
            return;
        case Offset(addr::HomeMethods):
            model.connector(1).homeMethod = b(n) & 0xF;
            model.connector(2).homeMethod = b(n + 1) & 0xF;
            return;
        default:
            break;
    }
    const auto value = static_cast<std::uint32_t>(Value(block, n));
    for (int k = 1; k <= 2; ++k) {
        if (StoreRotaryRegister(model.connector(k), n - Offset(addr::RotaryBase(k)), value)) return;
    }
    for (int k = 2; k <= 4; ++k) {
        if (StoreOutputRegister(model.connector(k), n - Offset(addr::GroupBase(k)), value)) return;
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

std::string VersionDigits(int version) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02x%02x%02x", version & 0xFF, (version >> 8) & 0xFF,
                  (version >> 16) & 0xFF);
    return digits;
}

std::string WindowTitle(const ChannelModel& model) {
    return "VORN (OS: " + VersionDigits(model.osVersion) +
           ",IP: " + VersionDigits(model.ipVersion) + ")";
}

std::string VersionsText(const ChannelModel& model) {
    return "OS " + VersionDigits(model.osVersion) + " IP " + VersionDigits(model.ipVersion);
}

}  // namespace vorn
