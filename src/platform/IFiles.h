#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// Reading and writing the operator's files. Readers in the core take the bytes this hands them;
// nothing here interprets a file. Writes are whole or nothing: the file at path is either the
// new bytes or what it was before (a full disk, a crash, a folder without write access).
class IFiles {
  public:
    struct ReadResult {
        bool ok = false;
        std::vector<std::uint8_t> bytes;
        bool truncated = false;  // the file holds more than maxBytes; bytes has the first maxBytes
        std::string error;       // why it could not be read, in the tool's words, when !ok
    };
    struct WriteResult {
        bool ok = false;
        std::string error;  // why it could not be written, in the tool's words, when !ok
    };

    virtual ~IFiles() = default;
    // At most maxBytes; a directory, a missing or an unreadable file is !ok.
    virtual ReadResult read(const std::string& path, std::size_t maxBytes) = 0;
    virtual WriteResult write(const std::string& path, const std::vector<std::uint8_t>& bytes) = 0;
};

}  // namespace vorn
