#pragma once

#include <cstdio>

#include "cli/IOutputStream.h"

namespace vorn::cli {

// A C stream (stdout, stderr) as an output stream. A full disk or a closed pipe often shows only
// when the buffer is flushed, so every write flushes and both steps are checked.
class FileOutputStream : public IOutputStream {
  public:
    explicit FileOutputStream(std::FILE* file) : m_file(file) {}

    std::optional<std::string> Write(std::string_view text) override;

  private:
    std::FILE* m_file;
};

}  // namespace vorn::cli
