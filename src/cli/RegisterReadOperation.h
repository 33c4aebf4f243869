#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "cli/Operation.h"

namespace vorn::cli {

// read-register ADDRESS: the raw register tool's READ. The register value response (174) that
// repeats the address is the answer; answers for other addresses are not it.
class RegisterReadOperation : public Operation {
  public:
    void Begin(UnitContext& unit) override;
    void OnFrame(UnitContext& unit, std::uint8_t code,
                 std::span<const std::uint8_t> payload) override;
};

// The register value response for `address` among the unit's frames, or nothing.
std::optional<std::uint32_t> RegisterValueFor(std::uint16_t address, std::uint8_t code,
                                              std::span<const std::uint8_t> payload);

}  // namespace vorn::cli
