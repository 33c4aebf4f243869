#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TestFrames.h"

// Hostile files on the real file system, for the window's commands to open through the real
// files seam: each maker puts one kind of file into a folder and returns the path the operator
// chooses in the file dialog.
namespace vorn::test {

// A text of `count` times `fill` between `head` and `tail`, made only when its file is: held by
// every row of every test process, the large texts would cost each process hundreds of MB.
struct LongText {
    std::string head;
    std::size_t count = 0;
    char fill = ' ';
    std::string tail;
};

// `text` with a long run of `fill` behind the first `after` in it.
LongText Split(const std::string& text, const std::string& after, std::size_t count, char fill);

class HostileFolder {
  public:
    explicit HostileFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    ~HostileFolder();
    HostileFolder(const HostileFolder&) = delete;
    HostileFolder& operator=(const HostileFolder&) = delete;

    std::string Path(const std::string& name) const { return (m_folder / name).string(); }

    std::string File(const std::string& name, const Bytes& bytes) const;
    std::string File(const std::string& name, const LongText& text) const;
    // `head`, then a hole up to `size` bytes: a sparse file, so 100 MB cost neither disk nor time.
    std::string Sparse(const std::string& name, const Bytes& head, std::uintmax_t size) const;
    std::string Folder(const std::string& name) const;
    std::string LinkTo(const std::string& name, const std::string& target) const;
    // A link to nothing, and a link to a link back to it.
    std::string Dangling(const std::string& name) const;
    std::string Loop(const std::string& name) const;
    // A path that runs below a regular file.
    std::string ThroughFile(const std::string& name) const;
    // A pipe with `bytes` waiting and its writer held open by this folder while it lives: a read
    // that takes no more than is waiting returns at once, so nothing here can hang.
    std::string Pipe(const std::string& name, const Bytes& bytes);
    // A file without read permission (root reads it all the same).
    std::string Locked(const std::string& name, const Bytes& bytes) const;

    // Everything in the folder, so a temporary file left behind shows.
    std::vector<std::string> Entries() const;
    // What a file holds, or nothing when it is not a file that can be read.
    std::optional<Bytes> Content(const std::string& name) const;

  private:
    std::filesystem::path m_folder;
    std::vector<int> m_pipeWriters;
};

// What a pipe is given: as much as it holds by default, more than any bounded read asks for.
inline constexpr std::size_t PipeBytes = 64 * 1024;

// The kinds of file that cannot be read, or are no file: every command stops at them as at a
// cancelled dialog. `content` is what a pipe carries (repeated up to PipeBytes), so a reader
// that took the pipe for a file would show it.
struct Unreadable {
    const char* name;
    std::function<std::string(HostileFolder&, const std::string& name, const Bytes& content)> make;
    bool onlyWithoutRoot = false;  // root reads it all the same
    bool pipe = false;             // only for a reader bounded below PipeBytes: no hang can follow
};
const std::vector<Unreadable>& UnreadableKinds();
// Skips the test when root cannot produce the kind.
bool RootCannotProduce(const Unreadable& kind);

// Contents.
Bytes BytesOf(const std::string& text);
// The text as UTF-16 little-endian with its byte order mark, as an editor's "Unicode" saves it.
Bytes Utf16(const std::string& text);
// The text behind a UTF-8 byte order mark.
Bytes Utf8Marked(const std::string& text);
std::string LfOnly(const std::string& text);
// Bytes without a digit, sign, comma, blank or line end: nothing in them reads as anything.
Bytes Binary(std::size_t size);
inline constexpr std::uintmax_t HugeFileSize = 100u << 20;
// Just below what the table commands read whole: the largest text they look at.
inline constexpr std::size_t LargestText = (16u << 20) - 64;

}  // namespace vorn::test
