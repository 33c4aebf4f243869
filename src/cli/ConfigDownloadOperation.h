#pragma once

#include "cli/Operation.h"
#include "files/ConfigurationFile.h"

namespace vorn::cli {

// download-config FILE and compare-config FILE: OPEN without the window. The file is read as
// OPEN reads it (its first 1025 bytes; a short file or one of another unit type refused), the
// compare of what it changes is printed, and, for a download, the question is asked; on Yes the
// write of register 0x8000 and the block write go out and the unit's final progress report
// ends it with "Download Complete!!". Nothing goes to the unit before the Yes.
class ConfigDownloadOperation : public Operation {
  public:
    explicit ConfigDownloadOperation(bool download) : m_download(download) {}

    bool NeedsConfiguration() const override { return true; }
    void Begin(UnitContext& unit) override;
    void OnAnswer(UnitContext& unit, bool yes) override;
    void OnFrame(UnitContext& unit, std::uint8_t code,
                 std::span<const std::uint8_t> payload) override;

  private:
    bool m_download;
    // What the final progress report ends: nothing until the download has been queued.
    TransferKind m_kind = TransferKind::None;
    OpenedConfiguration m_file;
    std::string m_path;
};

}  // namespace vorn::cli
