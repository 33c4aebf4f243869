#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "comp/TableBuild.h"
#include "comp/WorkingTable.h"

namespace vorn::fixture {

// A point at every table step j from `from` to `to`, placed on the micrometre at or below the
// step's position so that the step's sample is the point's own value (the position lies within
// the first plateau of its interval). The last point's own step is not covered and repeats its
// neighbour's sample.
inline PointList Staircase(int from, int to, const BuildSettings& settings,
                           const std::function<std::int32_t(int)>& valueAt) {
    PointList points;
    for (int j = from; j <= to; ++j) {
        const auto k = static_cast<std::size_t>(points.count++);
        const double nanometres = static_cast<double>(j) * settings.distance * settings.resolution;
        points.positions[k] = static_cast<std::int32_t>(std::floor(nanometres / 1000.0));
        points.values[k] = valueAt(j);
    }
    return points;
}

inline BuildSettings Settings(std::int32_t resolution, std::int32_t factor,
                              std::int32_t distance = 8192) {
    BuildSettings settings;
    settings.resolution = resolution;
    settings.factor = factor;
    settings.distance = distance;
    return settings;
}

// A laser-calibration file as the conversion reads it: seven header lines, the target count on
// line 8, the targets five to a line from line 10, `between` lines, the "DEVIATIONS::" line and
// one more, then a line per deviation ending in it. CR LF line ends.
struct Rtl {
    std::vector<std::string> targets;
    std::vector<std::string> deviations;
    std::vector<std::string> between;  // lines between the targets and the marker
    std::optional<int> countLine;      // the count on line 8; none: the number of targets
    bool lastLineEnd = true;  // false: the file ends with the last deviation, without a line end

    std::string Text() const {
        std::string text;
        const auto line = [&](const std::string& content) { text += content + "\r\n"; };
        for (int i = 1; i <= 7; ++i) line("Header line " + std::to_string(i));
        line("Targets: " + std::to_string(countLine.value_or(static_cast<int>(targets.size()))));
        line("Target positions (mm)");
        std::string row;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            row += (row.empty() ? "" : "  ") + targets[i];
            if (i % 5 == 4 || i + 1 == targets.size()) {
                line(row);
                row.clear();
            }
        }
        for (const std::string& extra : between) line(extra);
        line("DEVIATIONS::");
        line("Target  Run  Deviation(um)");
        for (std::size_t i = 0; i < deviations.size(); ++i) {
            text += std::to_string(i + 1) + "  1  " + deviations[i];
            if (lastLineEnd || i + 1 < deviations.size()) text += "\r\n";
        }
        if (lastLineEnd) line("EOF::");
        return text;
    }
};

// Targets 0.0, step, 2 x step ... in millimetres, as the file writes them.
inline std::vector<std::string> Targets(int count, double stepMillimetres) {
    std::vector<std::string> targets;
    for (int i = 0; i < count; ++i) targets.push_back(std::to_string(i * stepMillimetres));
    return targets;
}

}  // namespace vorn::fixture
