/*
 * Reads single registers out of the parameter block.
 */
#include "files/ParameterBlock.h"

#include "wire/LittleEndian.h"

namespace vorn {

std::uint32_t BlockRegister(ParameterBlockView block, std::uint16_t address) {
    // Address 0x8004 gives offset 4, so bytes 4 to 7 are read.
    const auto offset = static_cast<std::size_t>(address - addr::ParameterBase);
    return le::Read32(block.subspan(offset).first<4>());
}

}  // namespace vorn
