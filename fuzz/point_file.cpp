// The point file (".comp", also read as ".csv"): any text is read, what was read must come back
// unchanged through the tool's own writer in both row orders, and a short point list is opened
// into the working table with CN1 selected, so the build's arithmetic meets the numbers read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "FuzzCheck.h"
#include "comp/CompTexts.h"
#include "comp/OpenTable.h"
#include "comp/PointFile.h"
#include "comp/PointFileCheck.h"
#include "comp/TableBuild.h"
#include "config/ChannelModel.h"
#include "config/ChannelModelOps.h"

namespace {

using namespace vorn;
using fuzz::Check;

// A build searches the point list at every table position, and a written file is read twice:
// a few points show the arithmetic and the writer's agreement, the reader takes long lists alone.
constexpr int BuiltPointsAtMost = 4;
constexpr int RoundTripPointsAtMost = 64;

constexpr std::int32_t kPreviousMode = 7;
constexpr std::int32_t kPreviousCount = 3;

std::int32_t Negated(std::int32_t v) {
    // What a reversed file holds for the most negative number reads back saturated.
    const std::int64_t opposite = -std::int64_t{v};
    return opposite > std::numeric_limits<std::int32_t>::max()
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(opposite);
}

void CheckRead(const PointFileRead& read) {
    if (!read.refusal.empty()) {
        Check(read.refusal == comp_text::PointCountRefused, "a refusal says the point count");
        Check(read.points == PointList{}, "a refused file gives no points");
        return;
    }
    const PointList& points = read.points;
    Check(points.count >= 0 && points.count <= TablePoints, "point count within 0..1024");
    // Compared as bytes: a loop of checks would cost more than the read itself.
    static const PointList zeros;
    const auto past = static_cast<std::size_t>(TablePoints - points.count);
    const auto from = static_cast<std::size_t>(points.count);
    Check(std::memcmp(points.positions.data() + from, zeros.positions.data(),
                      past * sizeof(std::int32_t)) == 0 &&
              std::memcmp(points.values.data() + from, zeros.values.data(),
                          past * sizeof(std::int32_t)) == 0,
          "points past the count are 0");
}

void CheckRoundTrip(const PointList& points) {
    const PointFileRead listed = ReadPointFile(WritePointFile(points, RowOrder::AsListed), 1, 0);
    Check(listed.refusal.empty() && listed.mode == 0, "a written file reads with mode 0");
    Check(listed.points == points, "a written file reads back its points");

    const PointFileRead reversed = ReadPointFile(WritePointFile(points, RowOrder::Reversed), 1, 0);
    Check(reversed.refusal.empty() && reversed.points.count == points.count,
          "a reversed file reads back its point count");
    const auto n = static_cast<std::size_t>(points.count);
    for (std::size_t r = 0; r < n; ++r) {
        Check(reversed.points.positions[r] == Negated(points.positions[n - 1 - r]) &&
                  reversed.points.values[r] == Negated(points.values[n - 1 - r]),
              "a reversed file reads back its points backwards and negated");
    }
}

// CN1 selected, with a resolution and compensation settings from the ordinary to the extreme.
ChannelModel ModelFor(float resolution, int compensationWord) {
    ChannelModel model;
    ClearModel(model);
    model.selectedConnector = 1;
    model.resolution = resolution;
    SetCompensationWord(model, 1, compensationWord);
    return model;
}

void CheckOpen(std::string_view text) {
    // R = 20 nm with factor 1 and distance 8192, or R = 1 nm with factor 8 and distance 131072,
    // by the length of the text.
    static const ChannelModel models[] = {ModelFor(20.0f, 0), ModelFor(1.0f, 0x78)};
    WorkingTable table;
    const OpenResult opened = OpenPointFile(table, text, models[text.size() % 2]);
    // The boxes that come with the viewer say the build left every entry 0, or that the file held
    // no points and its all-zero table would clear the unit's.
    const bool everyEntryZero = opened.message == comp_text::EveryEntryZero;
    const bool zeroTable = opened.message.ends_with(comp_text::ZeroTableClears);
    Check(opened.openViewer == (opened.message.empty() || everyEntryZero || zeroTable),
          "the viewer opens without a box, with the every-entry-0 box or the zero-table box");
    Check(zeroTable == (opened.openViewer && !MissingPoints(ReadPointFile(text, 0, 0)).empty()),
          "the zero-table box comes exactly when a file built had no point count or no points");
    Check(everyEntryZero ==
              (opened.openViewer && EveryEntryZeroFromPoints(table.points, table.entries)),
          "the every-entry-0 box comes exactly when a fitted build left every entry 0");
    Check(table.origin.points == TableOrigin::Points::PointFile && table.origin.built,
          "an opened point file with CN1 is built");
    Check(table.origin.builtEntries == table.entries, "the origin keeps the built entries");
    const BuildOverflow& overflow = table.origin.overflow;
    Check((overflow == BuildOverflow{}) == opened.openViewer,
          "a build fails exactly when a side overflowed");
    Check(overflow.positive >= -1 && overflow.positive < PositiveSideSize &&
              (overflow.negative == -1 ||
               (overflow.negative >= PositiveSideSize && overflow.negative < TableSize)),
          "an overflow names an entry of its own side");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PointFileRead read = ReadPointFile(text, kPreviousMode, kPreviousCount);
    CheckRead(read);
    if (!read.refusal.empty()) return 0;
    if (read.points.count <= RoundTripPointsAtMost) CheckRoundTrip(read.points);
    if (read.points.count <= BuiltPointsAtMost) CheckOpen(text);
    return 0;
}
