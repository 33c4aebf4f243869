/*
 * Writes text to a C stream and turns a failure into its reason.
 */
#include "cli/FileOutputStream.h"

#include <cerrno>
#include <cstring>

namespace vorn::cli {

std::optional<std::string> FileOutputStream::Write(std::string_view text) {
    // Cleared so that an error left by an earlier call is not reported as this one's.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), m_file) == text.size();
    const bool flushed = std::fflush(m_file) == 0;
    if (written && flushed) return std::nullopt;
    return errno != 0 ? std::string(std::strerror(errno)) : std::string("write error");
}

}  // namespace vorn::cli
