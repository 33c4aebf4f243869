#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// Why a read or a write of a file failed, in the classes an operator can act on.
enum class FileFailure {
    None,         // the last read or write succeeded
    CannotOpen,   // missing, or the user may not read it; the system's error text tells which
    IsFolder,     // the path names a folder
    NotAFile,     // the path names neither a file nor a folder (a pipe, a device)
    CannotRead,   // opened, but reading it failed
    CannotWrite,  // not written whole; the file stays as it was
};

// The one text for each file failure of path, shown after the command's own message. detail is
// the system's error text, in parentheses after the path where there is one; None has no text.
inline std::string FileFailureText(FileFailure failure, const std::string& path,
                                   const std::string& detail) {
    const std::string because = detail.empty() ? "" : " (" + detail + ")";
    switch (failure) {
        case FileFailure::None:
            return "";
        case FileFailure::CannotOpen:
            return "Cannot open " + path + because;
        case FileFailure::IsFolder:
            return "Cannot open " + path + ": it is a folder";
        case FileFailure::NotAFile:
            return "Cannot open " + path + ": it is not a file";
        case FileFailure::CannotRead:
            return "Cannot read " + path + because;
        case FileFailure::CannotWrite:
            break;
    }
    return "Cannot write " + path + because;
}

// Reading and writing the operator's files. Readers in the core take the bytes this hands them;
// nothing here interprets a file. Writes are whole or nothing: the file at path is either the
// new bytes or what it was before (a full disk, a crash, a folder without write access).
class IFiles {
  public:
    struct ReadResult {
        bool ok = false;
        std::vector<std::uint8_t> bytes;
        bool truncated = false;  // the file holds more than maxBytes; bytes has the first maxBytes
        FileFailure failure = FileFailure::None;  // why it could not be read, when !ok
        std::string error;                        // its FileFailureText, when !ok
    };
    struct WriteResult {
        bool ok = false;
        FileFailure failure = FileFailure::None;  // CannotWrite when !ok
        std::string error;                        // its FileFailureText, when !ok
    };

    virtual ~IFiles() = default;
    // At most maxBytes; a directory, a missing or an unreadable file is !ok.
    virtual ReadResult read(const std::string& path, std::size_t maxBytes) = 0;
    virtual WriteResult write(const std::string& path, const std::vector<std::uint8_t>& bytes) = 0;
};

}  // namespace vorn
