#pragma once

#include <optional>
#include <string>

#include "protocol/FrameLog.h"
#include "protocol/FrameLogFile.h"

namespace vorn {

class QtSerialPort;

// A frame log's taps on the tool's port, the same for the window and the command line: the port's
// paced writes, so a sent frame's line waits for its bytes and carries the gap before each, and
// the opt-in file that gets every line as it is written. Made before the first frame is queued;
// the taps are cut when it goes, so it goes before the port and the log.
//
//   QtFrameLogTap tap(port, log);
//   if (!tap.OpenFile(path)) ...        // the file cannot be written
class QtFrameLogTap {
  public:
    QtFrameLogTap(QtSerialPort& port, FrameLog& log);
    ~QtFrameLogTap();
    QtFrameLogTap(const QtFrameLogTap&) = delete;
    QtFrameLogTap& operator=(const QtFrameLogTap&) = delete;

    // Appends every line from now on to `path`, creating it; false when it cannot be opened.
    bool OpenFile(const std::string& path);

  private:
    QtSerialPort& m_port;
    FrameLog& m_log;
    FrameLogFile m_file;
};

}  // namespace vorn
