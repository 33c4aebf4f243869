#pragma once

#include <optional>

#include "cli/Operation.h"

namespace vorn::cli {

// watch-counts: the monitor without its window. An idle poll goes out --interval after the last
// one, once its answer has come; every position report is one line. Ends after --count reports,
// or when interrupted, which is its normal end; a unit that stops reporting ends it as no answer.
class CountWatchOperation : public Operation {
  public:
    void Begin(UnitContext& unit) override;
    void OnFrame(UnitContext& unit, std::uint8_t code,
                 std::span<const std::uint8_t> payload) override;
    void OnTick(UnitContext& unit) override;
    void OnInterrupt(UnitContext& unit) override;

  private:
    void Poll(UnitContext& unit);
    void End(UnitContext& unit);

    int m_reports = 0;
    bool m_polling = false;  // a poll is out and its report not yet here
    UnitContext::Clock::time_point m_lastPoll{};
};

}  // namespace vorn::cli
