#include "protocol/ImageDecoder.h"

#include <cstdio>
#include <cstring>

#include "config/ChannelModelOps.h"
#include "config/ParameterBlock.h"
#include "protocol/RegisterCodec.h"

namespace vorn {

namespace {

using Block = ParameterBlockView;

// One register of the image, by its address; registers nothing reads are passed over.
void DecodeRegister(ChannelModel& model, Block block, std::uint16_t address) {
    const std::size_t n = BlockOffset(address);
    const auto b = [&](std::size_t at) { return static_cast<int>(block[at]); };
    switch (address) {
        case addr::ConnectorFlags:
            ApplyConnectorFlags(model, BlockRegister(block, address), true);
            return;
        case addr::UnitConfiguration:
            model.interpolationCode = b(n) & 7;
            model.minimumEdgeCode = b(n) & 0x38;
            return;
        case addr::OsVersion:
            model.osVersion = static_cast<std::int32_t>(BlockRegister(block, address));
            return;
        case addr::CompensationWords:
            SetCompensationWord(model, 1, b(n) | (b(n + 1) << 8));
            SetCompensationWord(model, 2, b(n + 2) | (b(n + 3) << 8));
            return;
        case addr::HomeMethods:
            model.connector(1).homeMethod = b(n) & 0xF;
            model.connector(2).homeMethod = b(n + 1) & 0xF;
            return;
        default:
            break;
    }
    const std::uint32_t value = BlockRegister(block, address);
    for (int k = 1; k <= 2; ++k) {
        if (StoreRotaryRegister(model.connector(k), address - addr::RotaryBase(k), value)) return;
    }
    for (int k = 2; k <= 4; ++k) {
        if (StoreOutputRegister(model.connector(k), address - addr::GroupBase(k), value)) return;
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
        if (n < ParameterBlockSize) {
            DecodeRegister(model, block, BlockAddress(static_cast<std::size_t>(n)));
        }
    }
}

std::string VersionDigits(int version) {
    char digits[8];
    // Six digits and the terminator fit in eight characters; bits above the lowest 24 are left
    // out.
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
