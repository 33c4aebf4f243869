#pragma once

#include "cli/Operation.h"

namespace vorn::cli {

// store-config: "Write to MEM": the question, then the store configuration command, ended by
// the unit's final progress report with "Download Complete!!".
class StoreConfigOperation : public Operation {
  public:
    void Begin(UnitContext& unit) override;
    void OnAnswer(UnitContext& unit, bool yes) override;
    void OnFrame(UnitContext& unit, std::uint8_t code,
                 std::span<const std::uint8_t> payload) override;

  private:
    TransferKind m_kind = TransferKind::None;
};

}  // namespace vorn::cli
