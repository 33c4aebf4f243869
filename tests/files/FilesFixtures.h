#pragma once

#include <cstdint>
#include <vector>

#include "config/ChannelModel.h"
#include "config/ChannelModelOps.h"
#include "config/ParameterBlock.h"
#include "protocol/ImageDecoder.h"
#include "wire/LittleEndian.h"

namespace vorn::files_test {

inline void Put32(ParameterBlock& block, int address, std::uint32_t value) {
    const auto offset = static_cast<std::size_t>(address - addr::ParameterBase);
    le::Write32(std::span<std::uint8_t, 4>(block.data() + offset, 4), value);
}

// A block with something in every byte, so a misplaced or dropped byte shows.
inline ParameterBlock PatternBlock(std::uint8_t seed) {
    ParameterBlock block{};
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>((i * 7 + seed) & 0xFF);
    }
    return block;
}

// A configuration file's bytes: the block, then the type byte, then any tail.
inline std::vector<std::uint8_t> FileBytes(const ParameterBlock& block, std::uint8_t typeByte,
                                           std::size_t tail = 0) {
    std::vector<std::uint8_t> bytes(block.begin(), block.end());
    bytes.push_back(typeByte);
    for (std::size_t i = 0; i < tail; ++i) bytes.push_back(static_cast<std::uint8_t>(0xA0 + i));
    return bytes;
}

// The model of a unit of that type whose configuration is `block`, as after a connect.
inline ChannelModel ModelOf(const ParameterBlock& block, int unitTypeCode) {
    ChannelModel model;
    ClearModel(model);
    model.unitTypeCode = unitTypeCode;
    DecodeParameterImage(model, block);
    return model;
}

}  // namespace vorn::files_test
