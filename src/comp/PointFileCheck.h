#pragma once

#include <string_view>

#include "comp/CalibrationFile.h"
#include "comp/PointFile.h"

namespace vorn {

// Why a point file as read gives no table worth downloading; empty when it holds points. No
// point count: an empty file or other text. No points: a count of 0 (a table report reads so),
// or no row with a number in it. Such a file builds the all-zero table, and downloading that
// wipes the unit's table without a word, which only a clear should do.
std::string_view MissingPoints(const PointFileRead& read);

// The same for a laser-calibration file: no targets (an empty file, other text, a count of 0)
// converts into the all-zero table.
std::string_view MissingTargets(const CalibrationFileRead& read);

}  // namespace vorn
