#include "comp/PointFileCheck.h"

#include "comp/CompTexts.h"

namespace vorn {

std::string_view MissingPoints(const PointFileRead& read) {
    if (!read.countRead) return comp_text::NoPointCount;
    if (read.points.count == 0 || read.rowsRead == 0) return comp_text::NoPoints;
    return {};
}

}  // namespace vorn
