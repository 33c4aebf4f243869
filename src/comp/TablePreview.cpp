#include "comp/TablePreview.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "comp/TableBuild.h"

namespace vorn {
namespace {

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

// The position of entry i in counts: i x D on the positive side, (i - 1024) x D below zero.
double PositionOf(int entry, std::int32_t distance) {
    // With D = 100, entry 1023 becomes step -1 at -100 and entry 512 becomes step -512 at -51200.
    const int step = entry < PositiveSideSize ? entry : entry - TableSize;
    return static_cast<double>(step) * distance;
}

void View(TablePreview& preview, std::int32_t distance) {
    const auto positions = [&](const PreviewPoint* first, int count) {
        for (const PreviewPoint* p = first; p != first + count; ++p) {
            preview.viewLeft = std::min(preview.viewLeft, p->position);
            preview.viewRight = std::max(preview.viewRight, p->position);
        }
    };
    if (preview.pointCount > 0) {
        // Both edges start at a real point; starting from the default 0 would stretch the view to
        // zero even when all points lie far from it.
        preview.viewLeft = preview.points[0].position;
        preview.viewRight = preview.viewLeft;
        positions(preview.points.data(), preview.pointCount);
        positions(preview.marks.data(), preview.markCount);
        preview.viewLeft -= 2.0 * distance;
        preview.viewRight += 2.0 * distance;
    } else {
        preview.viewLeft = preview.correction.front().position;
        preview.viewRight = preview.correction.back().position;
    }
    const auto counts = [&](const PreviewPoint* first, std::size_t count) {
        for (const PreviewPoint* p = first; p != first + count; ++p) {
            // Points outside the horizontal window must not stretch the vertical range. The range
            // starts at 0 and 0, which keeps zero in view.
            if (p->position < preview.viewLeft || p->position > preview.viewRight) continue;
            preview.viewLow = std::min(preview.viewLow, p->counts);
            preview.viewHigh = std::max(preview.viewHigh, p->counts);
        }
    };
    counts(preview.correction.data(), preview.correction.size());
    counts(preview.points.data(), At(preview.pointCount));
    counts(preview.marks.data(), At(preview.markCount));
}

}  // namespace

PreviewScale PreviewScaleFor(const ChannelModel& model) {
    const int connector = model.selectedConnector == 2 ? 2 : 1;
    return {model.resolution, model.derived[At(connector - 1)].distance};
}

TablePreview MakeTablePreview(const WorkingTable& table, const PreviewScale& scale) {
    TablePreview preview;
    const double resolution = scale.resolution;
    const bool scaled = std::isfinite(resolution) && resolution > 0.0;
    preview.micrometresPerCount = scaled ? resolution / 1000.0 : 0.0;

    // The running sum from zero outward, per side: entry 0 first above, entry 1023 first below.
    std::array<std::int64_t, TableSize> sums{};
    std::int64_t sum = 0;
    for (int i = 0; i < PositiveSideSize; ++i) sums[At(i)] = sum += table.entries[At(i)];
    sum = 0;
    for (int i = TableSize - 1; i >= PositiveSideSize; --i)
        sums[At(i)] = sum += table.entries[At(i)];
    const auto onCurve = [&](int entry) {
        const double counts = static_cast<double>(sums[At(entry)]);
        return PreviewPoint{PositionOf(entry, scale.distance), counts,
                            counts * preview.micrometresPerCount};
    };
    for (int k = 0; k < TableSize; ++k) preview.correction[At(k)] = onCurve(PreviewEntry(k));

    const TableOrigin& origin = table.origin;
    preview.source = origin.points;
    if (scaled && origin.points != TableOrigin::Points::None) {
        // Point file values are nanometres, calibration deviations micrometres; positions are
        // micrometres in both.
        const double nanometresPerValue =
            origin.points == TableOrigin::Points::Calibration ? 1000.0 : 1.0;
        preview.pointCount = std::clamp(table.points.count, 0, TablePoints);
        for (int k = 0; k < preview.pointCount; ++k) {
            const double nanometres = table.points.values[At(k)] * nanometresPerValue;
            preview.points[At(k)] = {table.points.positions[At(k)] * 1000.0 / resolution,
                                     nanometres / resolution, nanometres / 1000.0};
        }
    }

    preview.built = origin.built && origin.builtEntries == table.entries;
    if (preview.built) {
        for (int entry : {origin.overflow.positive, origin.overflow.negative}) {
            if (entry < 0 || entry >= TableSize) continue;
            preview.markEntries[At(preview.markCount)] = entry;
            preview.marks[At(preview.markCount)] = onCurve(entry);
            ++preview.markCount;
        }
    }
    preview.everyEntryZero = preview.built && preview.markCount == 0 &&
                             origin.points == TableOrigin::Points::PointFile &&
                             EveryEntryZeroFromPoints(table.points, table.entries);
    View(preview, scale.distance);
    return preview;
}

}  // namespace vorn
