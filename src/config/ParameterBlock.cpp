/*
 * Turns a register address into a byte offset in the block and moves four little-endian bytes
 * there; 0x8008, for example, is bytes 8 to 11.
 */
#include "config/ParameterBlock.h"

#include "wire/LittleEndian.h"

namespace vorn {

std::uint32_t BlockRegister(ParameterBlockView block, std::uint16_t address) {
    return le::Read32(block.subspan(BlockOffset(address)).first<4>());
}

bool SetBlockRegister(std::span<std::uint8_t, ParameterBlockSize> block, std::uint16_t address,
                      std::uint32_t value) {
    if (!InParameterBlock(address)) return false;
    le::Write32(block.subspan(BlockOffset(address)).first<4>(), value);
    return true;
}

}  // namespace vorn
