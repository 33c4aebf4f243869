#include "comp/PointFileCheck.h"

#include "comp/CompTexts.h"

namespace vorn {

std::string_view MissingPoints(const PointFileRead& read) {
    if (!read.countRead) return comp_text::NoPointCount;
    if (read.points.count == 0 || read.rowsRead == 0) return comp_text::NoPoints;
    return {};
}

std::string_view MissingTargets(const CalibrationFileRead& read) {
    // A file refused outright says so in its own words.
    if (read.refusal.empty() && read.data.targetCount == 0) return comp_text::NoTargets;
    return {};
}

}  // namespace vorn
