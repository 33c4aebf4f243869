#pragma once

#include <fstream>
#include <string>

namespace vorn {

// The frame log's opt-in file: each line appended as it is written and flushed at once, so what
// happened up to a crash or a pulled cable is on the disk. A log, not a document: it is never
// saved whole.
//
//   FrameLogFile file;
//   if (file.Open(path)) log.SetLineSink([&file](const std::string& line) { file.Append(line); });
class FrameLogFile {
  public:
    // Appends to the file, creating it; false when it cannot be opened for writing.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_out.is_open(); }
    void Append(const std::string& line);

  private:
    std::ofstream m_out;
};

}  // namespace vorn
