#pragma once

#include <string>
#include <vector>

namespace vorn {

// One axis of the monitor's plot: the span it covers and its ticks, on round numbers. The step
// between ticks is 1, 2 or 5 times a power of ten, at least 1 (counts and seconds are whole),
// each tick a whole multiple of it, so a label never stands for a value it rounds: the ten
// seconds' window is ticked -10, -8, ..., 0.
struct AxisTicks {
    double low = 0;
    double high = 0;
    double step = 1;
    std::vector<double> at;           // from low to high
    std::vector<std::string> labels;  // one a tick, as whole numbers
};

// low..high ticked at the multiples of the smallest round step that puts no more than `most`
// ticks (at least 2) on it.
AxisTicks TickedAxis(double low, double high, int most);

}  // namespace vorn
