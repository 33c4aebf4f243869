#pragma once

#include "cli/Operation.h"

namespace vorn::cli {

// write-register ADDRESS VALUE: the raw register tool's WRITE, then a read of the same register,
// so the result says what the unit holds now (a command register reads back 0). The answer is
// the register value response for the address that comes once both frames have gone out; an
// echo of the write before that is not it.
class RegisterWriteOperation : public Operation {
  public:
    void Begin(UnitContext& unit) override;
    void OnFrame(UnitContext& unit, std::uint8_t code,
                 std::span<const std::uint8_t> payload) override;
};

}  // namespace vorn::cli
