#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "comp/CalibrationFile.h"
#include "comp/WorkingTable.h"
#include "config/ChannelModel.h"

namespace vorn {

// What the conversion window copies from the main window each time it is opened; they do not
// follow later changes there.
struct ConversionCopies {
    float resolution = 0.0f;  // nanometres per count, as last recomputed
    int connector = 0;        // the selected connector; only CN1 and CN2 have tables
    std::int32_t factor = 0;  // its compensation interpolation factor and distance; 0 for others
    std::int32_t distance = 0;
};
ConversionCopies TakeConversionCopies(const ChannelModel& model);

// "Get Current count": the live count of the connector the copies were taken for; nothing for
// CN3 and CN4.
std::optional<std::int32_t> CurrentCount(const ChannelModel& model, const ConversionCopies& copies);

// The offset in counts as a shift of the point positions: trunc(offset x (resolution / 100)).
std::int32_t PositionShift(std::int32_t offset, float resolution);

// The laser-calibration conversion ("Open RTL && Set table"): a laser-calibration file becomes
// the working table's point list, with a point a spacing before the first target and one after
// the last, and the table built from it by the calibration variant, recorded as the table's
// origin. It keeps what the last file gave, which a later file's failed reads fall back on.
class LaserConversion {
  public:
    struct Outcome {
        std::string refusal;  // for a box: the file or the connector is refused, nothing changed
        std::string label;    // for the file label control: the file, or "Open data error!"
        bool built = false;
    };

    Outcome Convert(std::string_view path, std::string_view text, std::int32_t offset,
                    const ConversionCopies& copies, WorkingTable& table);

    const CalibrationData& LastFile() const { return m_lastFile; }
    std::int32_t Offset() const { return m_offset; }
    const std::string& FileLabelText() const { return m_fileLabel; }

  private:
    CalibrationData m_lastFile;
    std::int32_t m_offset = 0;
    std::string m_fileLabel;
};

}  // namespace vorn
