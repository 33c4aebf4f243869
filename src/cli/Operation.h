#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cli/UnitContext.h"

namespace vorn::cli {

// One operation on one unit, a state machine driven by the unit's frames and the session's
// ticks. The session connects first (start request, unit identity, and the parameter memory
// when NeedsConfiguration) and keeps the model up to date from every answer before it hands the
// answer on; then Begin runs, and the operation goes on until it calls Finish.
class Operation {
  public:
    virtual ~Operation() = default;

    // The parameter memory is read at connect, so the model holds the unit's configuration.
    virtual bool NeedsConfiguration() const { return false; }
    virtual void Begin(UnitContext& unit) = 0;
    virtual void OnFrame(UnitContext& /*unit*/, std::uint8_t /*code*/,
                         std::span<const std::uint8_t> /*payload*/) {}
    virtual void OnTick(UnitContext& /*unit*/) {}
    virtual void OnAnswer(UnitContext& /*unit*/, bool /*yes*/) {}
    // SIGINT or SIGTERM: by default the unit ends as interrupted.
    virtual void OnInterrupt(UnitContext& unit);
};

}  // namespace vorn::cli
