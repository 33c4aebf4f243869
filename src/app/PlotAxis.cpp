#include "app/PlotAxis.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorn {

AxisTicks TickedAxis(double low, double high, int most) {
    const double limit = std::max(most, 2);
    // The whole multiples of a step from the first at or above low to the last at or below high.
    const auto first = [low](double step) { return std::ceil(low / step); };
    const auto last = [high](double step) { return std::floor(high / step); };
    // The round steps from 1 up, far enough for any count.
    constexpr std::array<double, 3> Mantissas{1, 2, 5};
    constexpr int MostDecades = 24;
    double step = 1;
    bool fits = false;
    for (int d = 0; d < MostDecades && !fits; ++d) {
        for (const double m : Mantissas) {
            step = m * std::pow(10.0, d);
            fits = last(step) - first(step) + 1 <= limit;
            if (fits) break;
        }
    }
    AxisTicks axis;
    axis.low = low;
    axis.high = high;
    axis.step = step;
    for (double k = first(step); k <= last(step); ++k) {
        axis.at.push_back(k * step);
        // A whole number, and never "-0".
        axis.labels.push_back(std::to_string(std::llround(k * step)));
    }
    return axis;
}

}  // namespace vorn
