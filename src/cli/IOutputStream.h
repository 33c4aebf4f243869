#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn::cli {

// Where vorn-cli writes its lines: standard output or standard error, or a test's buffer.
class IOutputStream {
  public:
    virtual ~IOutputStream() = default;

    // Writes the text whole and flushes it; the reason when that failed ("No space left on
    // device"), nothing when it went out.
    virtual std::optional<std::string> Write(std::string_view text) = 0;
};

}  // namespace vorn::cli
