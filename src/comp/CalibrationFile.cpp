#include "comp/CalibrationFile.h"

#include <cstddef>
#include <vector>

#include "comp/CompTexts.h"
#include "comp/TextCursor.h"

namespace vorn {
namespace {

constexpr std::string_view DeviationsMarker = "DEVIATIONS::";
constexpr int TargetsPerLine = 5;
constexpr std::size_t LabelLimit = 50;
constexpr std::size_t LabelKeep = 23;

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The last space-separated field of a line, read as a number.
void ReadLastField(std::string_view line, float& deviation) {
    TextCursor field(line);
    while (field.Rest().find(' ') != std::string_view::npos) field.DropThrough(' ');
    field.ReadFloat(deviation);
}

}  // namespace

CalibrationFileRead ReadCalibrationFile(std::string_view text, const CalibrationData& previous) {
    CalibrationFileRead read;
    read.data = previous;
    CalibrationData& data = read.data;

    TextCursor cursor(text);
    cursor.DropThroughLineFeeds(7);
    cursor.ReadWordThenInt(data.targetCount);
    if (data.targetCount < 0 || data.targetCount > MaxTargets) {
        read.refusal = comp_text::TargetCountRefused;
        read.data = previous;
        return read;
    }
    cursor.DropThroughLineFeeds(2);
    float first = 0.0f;
    float second = 0.0f;
    if (cursor.ReadTwoFloats(first, second)) {
        data.rawSpacing = static_cast<float>(static_cast<double>(second - first) * 1000.0);
    }
    // Five targets to a line: exactly the target lines, also when the count fills the last one,
    // so a marker on the line right after them is still found.
    cursor.DropThroughLineFeeds((data.targetCount + TargetsPerLine - 1) / TargetsPerLine);
    const std::size_t marker = cursor.Rest().find(DeviationsMarker);
    cursor.Drop(marker == std::string_view::npos ? 1 : marker + 2);
    cursor.DropThroughLineFeeds(2);
    for (int k = 0; k < data.targetCount; ++k) {
        ReadLastField(cursor.TakeLine(), data.deviations[static_cast<std::size_t>(k)]);
    }
    return read;
}

std::string FileLabel(std::string_view path) {
    std::vector<std::size_t> starts;  // where each character begins
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!IsContinuationByte(path[i])) starts.push_back(i);
    }
    if (starts.size() <= LabelLimit) return std::string(path);
    const std::string_view head = path.substr(0, starts[LabelKeep]);
    const std::string_view tail = path.substr(starts[starts.size() - LabelKeep]);
    return std::string(head) + "...." + std::string(tail);
}

}  // namespace vorn
