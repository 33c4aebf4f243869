#pragma once

#include "cli/Operation.h"

namespace vorn::cli {

// clear-counts: "Count Clear" (0 to the count clear register, then to update at origin), then an
// idle poll whose position report shows the counts as they are after the clear.
class CountClearOperation : public Operation {
  public:
    void Begin(UnitContext& unit) override;
    void OnFrame(UnitContext& unit, std::uint8_t code,
                 std::span<const std::uint8_t> payload) override;
};

}  // namespace vorn::cli
