#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "comp/WorkingTable.h"

namespace vorn {

// A point file (".comp", also read as ".csv") as read: the refusal, or the mode and the points.
struct PointFileRead {
    std::string refusal;  // empty when the file was read
    std::int32_t mode = 0;
    PointList points;
    // Whether the text held the point count, and how many of its rows held a position or a
    // value: a file that is no point file reads as one without points.
    bool countRead = false;
    std::int32_t rowsRead = 0;
};

// Reads a point file's text. Only the numbers after the first and fourth line's commas and the
// first two numbers after the commas of the rows are read; a number that cannot be read keeps
// the value given (the previous mode and point count), points not in the text are 0. A point
// count outside 0..1024 refuses the file.
PointFileRead ReadPointFile(std::string_view text, std::int32_t previousMode,
                            std::int32_t previousCount);

// Which way "Make file" writes the rows: as listed, or backwards with positions and values
// negated, for a measurement that ran against the unit's signal direction.
enum class RowOrder { AsListed, Reversed };

// The point file of the first `points.count` points, every line ending with CR LF.
std::string WritePointFile(const PointList& points, RowOrder order);

}  // namespace vorn
