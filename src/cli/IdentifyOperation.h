#pragma once

#include "cli/Operation.h"

namespace vorn::cli {

// identify: what the window's title and unit picture show after a connect: the unit type code
// with its presentation and whether it has compensation tables, the OS version (from the
// parameter memory), the IP version (from the identification, when the unit sent one), and the
// interpolation and minimum edge settings.
class IdentifyOperation : public Operation {
  public:
    bool NeedsConfiguration() const override { return true; }
    void Begin(UnitContext& unit) override;
};

}  // namespace vorn::cli
