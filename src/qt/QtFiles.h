#pragma once

#include "seams/IFiles.h"

namespace vorn {

// IFiles on QFile and QSaveFile: a write goes to a temporary file in the same folder and is
// renamed over the target only once every byte is on disk.
class QtFiles : public IFiles {
  public:
    ReadResult read(const std::string& path, std::size_t maxBytes) override;
    WriteResult write(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
};

}  // namespace vorn
