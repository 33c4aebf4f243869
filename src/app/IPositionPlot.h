#pragma once

#include "app/PositionHistory.h"

namespace vorn {

// Where the monitor's position plot is drawn: the skin's chart, or a test's recorder.
class IPositionPlot {
  public:
    virtual ~IPositionPlot() = default;
    // How many points across the plot area is, for the columns of the series, and how many
    // high the lanes' area is, for the lanes.
    virtual int PointsAcross() const = 0;
    virtual int PointsHigh() const = 0;
    virtual void Plot(const PositionSeries& series) = 0;
};

}  // namespace vorn
