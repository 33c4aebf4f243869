#include "comp/TableBuild.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "comp/Rounding.h"

namespace vorn {
namespace {

using Samples = std::array<std::int32_t, TableSize>;

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

bool Buildable(const BuildSettings& settings) {
    return settings.factor >= 1 && settings.distance > 0;
}

// The blended value of interval k at x, or nothing when x lies outside [p0, p1). Positions are
// micrometres, x nanometres.
std::optional<std::int32_t> Interpolate(const PointList& points, int k, double x, double valueScale,
                                        float plateau) {
    const double p0 = points.positions[At(k)] * 1000.0;
    const double p1 = points.positions[At(k + 1)] * 1000.0;
    if (!(p0 <= x && x < p1)) return std::nullopt;
    const double w = BlendWeight(p0, x, p1, plateau);
    const double v0 = points.values[At(k)];
    const double v1 = points.values[At(k + 1)];
    return TruncateToInt32(v0 * valueScale * w + (1.0 - w) * v1 * valueScale);
}

// The point list at the 1024 table positions. A position no interval holds repeats the sample of
// its neighbour nearer zero (0 at position 0 and at -D).
Samples Sample(const PointList& points, const BuildSettings& settings, double valueScale) {
    const int n = std::clamp(points.count, 0, TablePoints);
    const auto positionOf = [&](int step) {
        return static_cast<double>(std::int64_t{step} * settings.distance) * settings.resolution;
    };
    Samples samples{};
    for (int i = 0; i < PositiveSideSize; ++i) {
        const double x = positionOf(i);
        std::optional<std::int32_t> found;
        for (int k = 0; k + 1 < n && !found; ++k) {
            found = Interpolate(points, k, x, valueScale, settings.plateau);
        }
        samples[At(i)] = found.value_or(i == 0 ? 0 : samples[At(i - 1)]);
    }
    for (int i = TableSize - 1; i >= PositiveSideSize; --i) {
        const double x = positionOf(i - TableSize);
        std::optional<std::int32_t> found;
        for (int k = n - 2; k >= 0 && !found; --k) {
            found = Interpolate(points, k, x, valueScale, settings.plateau);
        }
        samples[At(i)] = found.value_or(i == TableSize - 1 ? 0 : samples[At(i + 1)]);
    }
    return samples;
}

// q = trunc((d + acc) / R + 0.5), or nothing when q would leave -128..127; with R = 0 no quotient
// can be formed and the entry counts as out of range.
std::optional<int> EntryFor(double step, double carried, double resolution) {
    const double q = (step + carried) / resolution + 0.5;
    if (!(q > -129.0 && q < 128.0)) return std::nullopt;
    return static_cast<int>(std::trunc(q));
}

std::int64_t Difference(std::int32_t to, std::int32_t from) {
    return std::int64_t{to} - from;
}

// One side of the calibration variant, 512 entries from the one at zero (`first`) outward
// (`outward` +1 on the positive side, -1 on the negative): each step rounded, its whole error
// carried on. The quotient does not involve I, so neither does the error: carrying the error of a
// step divided by I would drift by d - d / I on every step of a sloped deviation until an entry
// leaves its range; the whole step's error keeps the carried error within -1.5 R .. 0.5 R at
// every factor.
// Returns the failing entry, or -1 when the side fitted.
int EncodeCalibrationSide(const Samples& samples, TableEntries& entries, double resolution,
                          int first, int outward) {
    double carried = 0.0;
    for (int n = 0; n < PositiveSideSize; ++n) {
        const int i = first + n * outward;
        const std::int64_t step =
            n == 0 ? samples[At(i)] : Difference(samples[At(i)], samples[At(i - outward)]);
        const std::optional<int> q = EntryFor(static_cast<double>(step), carried, resolution);
        if (!q) return i;
        carried += static_cast<double>(step) - resolution * *q;
        entries[At(i)] = static_cast<std::int8_t>(*q);
    }
    return -1;
}

bool Report(const BuildOverflow& found, BuildOverflow* overflow) {
    if (overflow) *overflow = found;
    return found == BuildOverflow{};
}

}  // namespace

BuildSettings BuildSettingsFor(const ChannelModel& model, int connector) {
    BuildSettings settings;
    settings.resolution = TruncateToInt32(model.resolution);
    if (connector == 1 || connector == 2) {
        const CompensationDerived& derived = model.derived[At(connector - 1)];
        settings.factor = derived.interpolationFactor;
        settings.distance = derived.distance;
    } else {
        settings.factor = 0;
        settings.distance = 0;
    }
    return settings;
}

double BlendWeight(double p0, double x, double p1, float f) {
    const double w = static_cast<double>(f) * (p1 - p0);
    const double lo = p0 + w;
    const double hi = p1 - w;
    if (lo > x) return 1.0;
    if (hi < x) return 0.0;
    // Only a plateau of half the interval makes the ramp vanish: x is then its middle.
    if (hi <= lo) return 0.5;
    return (hi - x) / (hi - lo);
}

bool BuildFileTable(const PointList& points, TableEntries& entries, const BuildSettings& settings,
                    BuildOverflow* overflow) {
    entries.fill(0);
    if (!Buildable(settings)) {
        Report({}, overflow);
        return false;
    }
    const Samples samples = Sample(points, settings, 1.0);
    const double resolution = settings.resolution;
    BuildOverflow found;

    double carried = 0.0;
    for (int i = 0; i < PositiveSideSize - 1; ++i) {
        const std::int64_t step = Difference(samples[At(i + 1)], samples[At(i)]) / settings.factor;
        const std::optional<int> q = EntryFor(static_cast<double>(step), carried, resolution);
        if (!q) {
            found.positive = i;
            break;
        }
        carried += static_cast<double>(step) - resolution * *q;
        entries[At(i)] = static_cast<std::int8_t>(*q);
    }

    carried = 0.0;
    for (int i = TableSize - 1; i >= PositiveSideSize; --i) {
        const std::int64_t step =
            i == TableSize - 1 ? samples[At(i)] : Difference(samples[At(i + 1)], samples[At(i)]);
        // The undivided step is rounded, the divided one's error carried.
        const std::optional<int> q = EntryFor(static_cast<double>(step), carried, resolution);
        if (!q) {
            found.negative = i;
            break;
        }
        carried += static_cast<double>(step / settings.factor) - resolution * *q;
        entries[At(i)] = static_cast<std::int8_t>(*q);
    }
    return Report(found, overflow);
}

bool EveryEntryZeroFromPoints(const PointList& points, const TableEntries& entries) {
    const auto values =
        std::span(points.values).first(At(std::clamp(points.count, 0, TablePoints)));
    const auto isZero = [](auto v) { return v == 0; };
    return !std::all_of(values.begin(), values.end(), isZero) &&
           std::all_of(entries.begin(), entries.end(), isZero);
}

bool BuildCalibrationTable(const PointList& points, TableEntries& entries,
                           const BuildSettings& settings, BuildOverflow* overflow) {
    entries.fill(0);
    if (!Buildable(settings)) {
        Report({}, overflow);
        return false;
    }
    const Samples samples = Sample(points, settings, 1000.0);
    const double resolution = settings.resolution;
    // Both sides run, whether or not the other failed.
    BuildOverflow found;
    found.positive = EncodeCalibrationSide(samples, entries, resolution, 0, 1);
    found.negative = EncodeCalibrationSide(samples, entries, resolution, TableSize - 1, -1);
    return Report(found, overflow);
}

}  // namespace vorn
