#pragma once

#include "cli/Operation.h"

namespace vorn::cli {

// read-table FILE: "Save data from table mem." without the dialog: the read of the table memory
// and its 2048 bytes, as the unit sent them, written whole to FILE.
class TableReadOperation : public Operation {
  public:
    void Begin(UnitContext& unit) override;
    void OnFrame(UnitContext& unit, std::uint8_t code,
                 std::span<const std::uint8_t> payload) override;
};

}  // namespace vorn::cli
