/*
 * Feeds a port's written bytes into a frame log and the log's lines into a file, through callbacks
 * that last as long as this object.
 */
#include "qt/QtFrameLogTap.h"

#include <cstdint>

#include "qt/QtSerialPort.h"

namespace vorn {

QtFrameLogTap::QtFrameLogTap(QtSerialPort& port, FrameLog& log) : m_port(port), m_log(log) {
    m_log.TrackWrites(true);
    m_port.setWriteObserver(
        [&log](std::uint8_t byte, std::optional<BytePacer::Clock::duration> gap) {
            log.ByteWritten(byte, gap);
        });
}

QtFrameLogTap::~QtFrameLogTap() {
    m_port.setWriteObserver({});
    // The sink captures `this` and writes to m_file, so it must go first.
    m_log.SetLineSink({});
}

bool QtFrameLogTap::OpenFile(const std::string& path) {
    if (!m_file.Open(path)) return false;
    m_log.SetLineSink([this](const std::string& line) { m_file.Append(line); });
    return true;
}

}  // namespace vorn
