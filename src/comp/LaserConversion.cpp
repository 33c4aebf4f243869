/*
 * Converts a laser-calibration file into the working table's points and entries, using settings
 * copied earlier rather than the live model. Convert first checks the connector and reads the
 * file, and writes to its members and the table only once both are accepted. It then lays out the
 * positions, fills in the values, sets the count and runs the build, which needs all three. Its
 * members keep the accepted file, offset and label for later calls.
 */
#include "comp/LaserConversion.h"

#include <cstddef>

#include "comp/CompTexts.h"
#include "comp/Rounding.h"
#include "comp/TableBuild.h"

namespace vorn {
namespace {

bool HasTable(int connector) {
    return connector == 1 || connector == 2;
}

}  // namespace

ConversionCopies TakeConversionCopies(const ChannelModel& model) {
    ConversionCopies copies;
    copies.resolution = model.resolution;
    copies.connector = model.selectedConnector;
    // Guards the index connector - 1. Other connectors keep factor and distance 0, which the build
    // turns down.
    if (HasTable(copies.connector)) {
        const CompensationDerived& derived =
            model.derived[static_cast<std::size_t>(copies.connector - 1)];
        copies.factor = derived.interpolationFactor;
        copies.distance = derived.distance;
    }
    return copies;
}

std::optional<std::int32_t> CurrentCount(const ChannelModel& model,
                                         const ConversionCopies& copies) {
    if (!HasTable(copies.connector)) return std::nullopt;
    return model.connector(copies.connector).positionCount;
}

std::int32_t PositionShift(std::int32_t offset, float resolution) {
    // The division is done in double, so the fraction survives until the product is cut: offset
    // 250 at resolution 50 gives 250 x 0.5 = 125.
    return TruncateToInt32(offset * (static_cast<double>(resolution) / 100.0));
}

LaserConversion::Outcome LaserConversion::Convert(std::string_view path, std::string_view text,
                                                  std::int32_t offset,
                                                  const ConversionCopies& copies,
                                                  WorkingTable& table) {
    Outcome outcome;
    if (!HasTable(copies.connector)) {
        outcome.refusal = comp_text::TableConnectorOnly;
        return outcome;
    }
    // A copy, so a refused file leaves m_lastFile as it was.
    CalibrationData previous = m_lastFile;
    previous.targetCount = table.points.count;
    const CalibrationFileRead read = ReadCalibrationFile(text, previous);
    if (!read.refusal.empty()) {
        outcome.refusal = read.refusal;
        return outcome;
    }
    m_lastFile = read.data;
    m_offset = offset;
    m_fileLabel = FileLabel(path);

    const int n = m_lastFile.targetCount;
    // Held in 64 bits, as is the shift, so that up to 500 spacings plus the shift cannot overflow
    // before position() brings the sum within int32.
    const std::int64_t spacing = RoundHalfAwayFromZero(m_lastFile.rawSpacing);
    const std::int64_t shift = PositionShift(offset, copies.resolution);
    table.pointSpacing = static_cast<std::int32_t>(spacing);
    PointList& points = table.points;
    const auto position = [](std::int64_t value) {
        return TruncateToInt32(static_cast<double>(value));
    };
    // With spacing 100, shift 20 and three targets the positions become -80, 20, 120, 220 and 320;
    // the targets sit at indexes 1 to 3.
    points.positions[0] = position(shift - spacing);
    for (int k = 1; k <= n + 1; ++k) {
        points.positions[static_cast<std::size_t>(k)] = position((k - 1) * spacing + shift);
    }
    for (int k = 0; k < n; ++k) {
        points.values[static_cast<std::size_t>(k + 1)] =
            RoundHalfAwayFromZero(m_lastFile.deviations[static_cast<std::size_t>(k)]);
    }
    // The two added points repeat the deviation of the target beside them, so the loop above has
    // to run first.
    points.values[0] = points.values[1];
    points.values[static_cast<std::size_t>(n + 1)] = points.values[static_cast<std::size_t>(n)];
    points.count = n + 2;

    BuildSettings settings;
    settings.resolution = TruncateToInt32(copies.resolution);
    settings.factor = copies.factor;
    settings.distance = copies.distance;
    TableOrigin& origin = table.origin;
    origin.points = TableOrigin::Points::Calibration;
    // Set before the result is known: it records that a build was run, also when that build fails.
    origin.built = true;
    outcome.built = BuildCalibrationTable(points, table.entries, settings, &origin.overflow);
    // Taken after the build, so it holds the partly filled entries when a step did not fit.
    origin.builtEntries = table.entries;
    // A failed build changes only the label given back; the new points, spacing and m_lastFile
    // stay.
    outcome.label = outcome.built ? m_fileLabel : std::string(comp_text::ConversionFailed);
    return outcome;
}

}  // namespace vorn
