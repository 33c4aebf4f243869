#pragma once

#include <cstdint>

#include "comp/WorkingTable.h"
#include "config/ChannelModel.h"

namespace vorn {

// What a table build takes from the channel model at the moment of the build.
struct BuildSettings {
    std::int32_t resolution = 0;  // R: nanometres per count, truncated
    std::int32_t factor = 1;      // I: the compensation interpolation factor, 1, 2, 4 or 8
    std::int32_t distance = 0;    // D: counts between neighbouring table positions
    float plateau = PlateauFraction;
};

// The settings of CN1 (connector 1) or CN2 from the model: the resolution as last recomputed,
// truncated, and the connector's interpolation factor and distance. Other connectors have no
// compensation settings: factor and distance are then 0, which no build accepts.
BuildSettings BuildSettingsFor(const ChannelModel& model, int connector);

// The weight of the first point's value at x within [p0, p1): 1 over the first share f of the
// interval, 0 over the last, linear in between. f is meant to lie in [0, 0.5).
double BlendWeight(double p0, double x, double p1, float f);

// The file variant ("Open Compensation Table"): the point values taken as they stand, entry i of
// the positive side the step from position i to i + 1 divided by I (entry 511 stays 0), the
// negative side rounding the undivided step and carrying the error of the divided one. Clears
// the entries first. False when a step left -128..127: the entries then hold what was written
// up to the failing entry of each side, or when the settings allow no build (factor below 1).
// `overflow`, when given, receives the failing entry of each side.
bool BuildFileTable(const PointList& points, TableEntries& entries, const BuildSettings& settings,
                    BuildOverflow* overflow = nullptr);

// Whether a build left nothing to download although the points ask for a correction: a value of
// the first `points.count` points is not 0, and every entry is.
bool EveryEntryZeroFromPoints(const PointList& points, const TableEntries& entries);

// The calibration variant (the laser-calibration conversion): positions and values in
// micrometres, entry i the step from the neighbouring position nearer zero to position i, on both
// sides; the quotient and the carried error do not involve I. Clears the entries first; false as
// for the file variant, with `overflow` as there.
bool BuildCalibrationTable(const PointList& points, TableEntries& entries,
                           const BuildSettings& settings, BuildOverflow* overflow = nullptr);

}  // namespace vorn
