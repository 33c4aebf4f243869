/*
 * Binary mode ends each line in a bare newline on every platform; lines are dropped until a file
 * is open.
 */
#include "protocol/FrameLogFile.h"

namespace vorn {

bool FrameLogFile::Open(const std::string& path) {
    m_out.open(path, std::ios::out | std::ios::app | std::ios::binary);
    return m_out.is_open();
}

void FrameLogFile::Append(const std::string& line) {
    if (!m_out.is_open()) return;
    m_out << line << '\n';
    m_out.flush();
}

}  // namespace vorn
