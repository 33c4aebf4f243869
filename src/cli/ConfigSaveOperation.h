#pragma once

#include "cli/Operation.h"

namespace vorn::cli {

// save-config FILE: the unit's parameter block, read at connect, and its unit type code as the
// 1025-byte configuration file SAVE writes, written whole or not at all.
class ConfigSaveOperation : public Operation {
  public:
    bool NeedsConfiguration() const override { return true; }
    void Begin(UnitContext& unit) override;
};

}  // namespace vorn::cli
