#pragma once

#include <optional>
#include <string>

#include "cli/Operation.h"
#include "comp/TableDownload.h"
#include "comp/WorkingTable.h"

namespace vorn::cli {

// download-table CN FILE and clear-table CN: the table built from a point file (the file
// variant) or a laser-calibration file (the conversion and its calibration variant) with the
// connector's compensation settings and the resolution, read from the unit at connect, or the
// all-zero table of a clear; then the question, the table report and the table memory file
// when asked for, and the two block writes in the connector's byte lane, each half ended by the
// unit's final progress report. With --dry-run the files are written and nothing is sent.
// Units without the table functions, CN2 of a resolution unit, and a point file without points
// (it would build the all-zero table) are refused.
class TableDownloadOperation : public Operation {
  public:
    explicit TableDownloadOperation(bool clear) : m_clear(clear) {}

    bool NeedsConfiguration() const override { return true; }
    void Begin(UnitContext& unit) override;
    void OnAnswer(UnitContext& unit, bool yes) override;
    void OnFrame(UnitContext& unit, std::uint8_t code,
                 std::span<const std::uint8_t> payload) override;

  private:
    // Builds the entries from the file; false once the unit has been finished with a refusal.
    bool Build(UnitContext& unit);
    // The text of the resolution field; nothing once the unit has been refused.
    std::optional<std::string> PitchFieldText(UnitContext& unit);
    bool WriteFiles(UnitContext& unit);
    void SendHalf(UnitContext& unit, TableHalf half);
    std::string What(const UnitContext& unit) const;

    bool m_clear;
    TableEntries m_entries{};
    std::optional<TableDownload> m_download;
    // What the final progress report leads to: the second half, the end, or nothing.
    TransferKind m_kind = TransferKind::None;
    std::string m_source;  // the file the table was built from
};

}  // namespace vorn::cli
