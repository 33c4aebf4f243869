// The laser-calibration file (".rtl"): any text is read over an earlier file. A target count
// outside 0..500 refuses the file and keeps the earlier one; otherwise the deviations past the
// count stay the earlier file's, every number read is finite, and a file of a few targets is
// converted into the working table for CN1, so the calibration build meets the numbers read.
// The text also stands in for the file's path in the conversion window's label.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "comp/CalibrationFile.h"
#include "comp/CompTexts.h"
#include "comp/LaserConversion.h"

namespace {

using namespace vorn;
using fuzz::Check;

// A conversion searches its points at every table position: a few targets show the arithmetic,
// the reader takes the long files alone.
constexpr int ConvertedTargetsAtMost = 4;

CalibrationData Earlier() {
    CalibrationData data;
    data.targetCount = 4;
    data.rawSpacing = 5000.0f;
    data.deviations.fill(0.25f);
    return data;
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t Characters(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text) n += IsContinuationByte(c) ? 0 : 1;
    return n;
}

void CheckRead(const CalibrationFileRead& read, const CalibrationData& earlier) {
    if (!read.refusal.empty()) {
        Check(read.refusal == comp_text::TargetCountRefused, "a refusal says the target count");
        Check(read.data == earlier, "a refused file keeps the earlier one");
        return;
    }
    const CalibrationData& data = read.data;
    Check(data.targetCount >= 0 && data.targetCount <= MaxTargets, "target count within 0..500");
    Check(!std::isnan(data.rawSpacing), "the spacing is a number");
    for (std::size_t k = 0; k < data.deviations.size(); ++k) {
        Check(std::isfinite(data.deviations[k]), "every deviation is a finite number");
        if (k >= static_cast<std::size_t>(data.targetCount)) {
            Check(data.deviations[k] == earlier.deviations[k],
                  "deviations past the count stay the earlier file's");
        }
    }
}

void CheckConversion(std::string_view text, std::int32_t offset) {
    ConversionCopies copies;
    copies.resolution = 20.0f;
    copies.connector = 1;
    copies.factor = 1;
    copies.distance = 8192;
    WorkingTable table;
    LaserConversion conversion;
    const LaserConversion::Outcome outcome =
        conversion.Convert("calibration.rtl", text, offset, copies, table);
    Check(outcome.refusal.empty(), "a file of a few targets is converted");
    const int n = conversion.LastFile().targetCount;
    const PointList& points = table.points;
    Check(points.count == n + 2, "the point list has a point before and after the targets");
    const auto last = static_cast<std::size_t>(n + 1);
    Check(points.values[0] == points.values[1] && points.values[last] == points.values[last - 1],
          "the added points repeat the first and last deviation");
    Check(table.origin.points == TableOrigin::Points::Calibration && table.origin.built,
          "a conversion is built from its calibration points");
    Check(table.origin.builtEntries == table.entries, "the origin keeps the built entries");
    Check(outcome.built == (table.origin.overflow == BuildOverflow{}),
          "a build fails exactly when a side overflowed");
    Check(outcome.label == (outcome.built ? std::string("calibration.rtl")
                                          : std::string(comp_text::ConversionFailed)),
          "the label names the file, or the failed build");
}

// The bytes of the first `count` characters of a text.
std::size_t HeadBytes(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        if (!IsContinuationByte(text[at]) && seen++ == count) break;
    }
    return at;
}

void CheckLabel(std::string_view path) {
    const std::string label = FileLabel(path);
    if (Characters(path) <= 50) {
        Check(label == path, "a path of 50 characters or fewer is shown whole");
        return;
    }
    Check(Characters(label) == 50, "a longer path is shown in 50 characters");
    const std::size_t head = HeadBytes(path, 23);
    const std::size_t tail = path.size() - HeadBytes(path, Characters(path) - 23);
    Check(label.substr(0, head) == path.substr(0, head) && label.substr(head, 4) == "...." &&
              label.substr(head + 4) == path.substr(path.size() - tail),
          "a longer path is its first 23 characters, four dots and its last 23");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CalibrationData earlier = Earlier();
    const CalibrationFileRead read = ReadCalibrationFile(text, earlier);
    CheckRead(read, earlier);
    CheckLabel(text);
    if (read.refusal.empty() && read.data.targetCount <= ConvertedTargetsAtMost) {
        // No offset, or the most negative one, by the length of the text.
        CheckConversion(text, size % 2 == 0 ? 0 : std::numeric_limits<std::int32_t>::min());
    }
    return 0;
}
