#include "comp/PointFile.h"

#include <algorithm>
#include <cstddef>

#include "comp/CompTexts.h"
#include "comp/TextCursor.h"

namespace vorn {
namespace {

constexpr std::string_view LineEnd = "\r\n";

void AppendLine(std::string& text, std::string_view line) {
    text += line;
    text += LineEnd;
}

// Takes 64-bit numbers so that a negated -2147483648 can be printed as 2147483648.
void AppendRow(std::string& text, std::int64_t number, std::int64_t position, std::int64_t value) {
    const std::string gap(17, ' ');
    AppendLine(text, std::to_string(number) + gap + "," + std::to_string(position) + gap + "," +
                         std::to_string(value));
}

}  // namespace

PointFileRead ReadPointFile(std::string_view text, std::int32_t previousMode,
                            std::int32_t previousCount) {
    PointFileRead read;
    read.mode = previousMode;
    std::int32_t count = previousCount;

    TextCursor cursor(text);
    cursor.DropThrough(',');
    cursor.ReadInt(read.mode);
    cursor.DropThroughLineFeeds(3);
    cursor.DropThrough(',');
    read.countRead = cursor.ReadInt(count);
    if (count < 0 || count > TablePoints) {
        read.refusal = comp_text::PointCountRefused;
        return read;
    }
    cursor.DropThroughLineFeeds(3);

    read.points.count = count;
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
        cursor.DropThrough(',');
        const bool position = cursor.ReadInt(read.points.positions[k]);
        cursor.DropThrough(',');
        const bool value = cursor.ReadInt(read.points.values[k]);
        if (position || value) ++read.rowsRead;
        // A last row without a line feed is not read again for the points after it.
        cursor.DropLine();
    }
    return read;
}

std::string WritePointFile(const PointList& points, RowOrder order) {
    const int n = std::clamp(points.count, 0, TablePoints);
    const std::string hyphens(57, '-');
    std::string text;
    AppendLine(text, "mode:Normal(0)Cross(1) ,0");
    AppendLine(text, "Table code: ,111");
    AppendLine(text, "");
    AppendLine(text, "Line: ," + std::to_string(n));
    AppendLine(text, "");
    AppendLine(
        text, "No." + std::string(16, ' ') + ",Position(um)" + std::string(15, ' ') + ",Value(um)");
    AppendLine(text, hyphens);
    for (int r = 1; r <= n; ++r) {
        if (order == RowOrder::AsListed) {
            const auto k = static_cast<std::size_t>(r - 1);
            AppendRow(text, r, points.positions[k], points.values[k]);
        } else {
            // Negated in 64 bits: the most negative int32 has no 32-bit opposite.
            const auto k = static_cast<std::size_t>(n - r);
            AppendRow(text, r, -std::int64_t{points.positions[k]}, -std::int64_t{points.values[k]});
        }
    }
    AppendLine(text, hyphens);
    AppendLine(text, "EOF::");
    return text;
}

}  // namespace vorn
