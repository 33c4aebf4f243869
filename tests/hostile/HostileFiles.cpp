/*
 * Makes files that are hard to read, on the real file system, and the byte contents to fill them
 * with. Nearly every maker ends in Path(), so a test gets the string it would choose in a dialog,
 * and the more elaborate makers build on File() and LinkTo(). UnreadableKinds() wraps the makers
 * in one table that the test rows walk. Only pipes leave state behind: their descriptors stay open
 * until the folder object goes.
 */
#include "HostileFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace vorn::test {

namespace fs = std::filesystem;

// Closing the last descriptor of a pipe discards what still waits in it, so the folder object must
// outlive every read. The files themselves are not removed here.
HostileFolder::~HostileFolder() {
    for (const int fd : m_pipeWriters) ::close(fd);
}

// An existing file of that name is replaced. The stream closes on return, so callers such as
// Sparse() and Locked() go on with a finished file.
std::string HostileFolder::File(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(m_folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << name;
    return Path(name);
}

LongText Split(const std::string& text, const std::string& after, std::size_t count, char fill) {
    const std::size_t at = text.find(after);
    EXPECT_NE(at, std::string::npos) << after;
    // The cut falls right behind the match: "ab\ncd" split after "ab" with three 'x' makes
    // "abxxx\ncd". Without a match the whole text becomes the head and the tail stays empty.
    const std::size_t end = at == std::string::npos ? text.size() : at + after.size();
    return {text.substr(0, end), count, fill, text.substr(end)};
}

std::string HostileFolder::File(const std::string& name, const LongText& text) const {
    Bytes bytes = BytesOf(text.head);
    bytes.resize(bytes.size() + text.count, static_cast<std::uint8_t>(text.fill));
    bytes.insert(bytes.end(), text.tail.begin(), text.tail.end());
    return File(name, bytes);
}

std::string HostileFolder::Sparse(const std::string& name, const Bytes& head,
                                  std::uintmax_t size) const {
    const std::string path = File(name, head);
    // The added range reads as zeros. A size below the head's length would cut the head instead.
    fs::resize_file(path, size);
    return path;
}

std::string HostileFolder::Folder(const std::string& name) const {
    fs::create_directory(m_folder / name);
    return Path(name);
}

std::string HostileFolder::LinkTo(const std::string& name, const std::string& target) const {
    // The target need not exist, which Dangling() and Loop() rely on. A name already taken throws.
    fs::create_symlink(target, m_folder / name);
    return Path(name);
}

std::string HostileFolder::Dangling(const std::string& name) const {
    return LinkTo(name, Path(name + ".gone"));
}

std::string HostileFolder::Loop(const std::string& name) const {
    // For "u.dat" this makes "u.dat.back" point to "u.dat", which does not exist until the next
    // line closes the circle. Opening either then fails with too many links.
    LinkTo(name + ".back", Path(name));
    return LinkTo(name, Path(name + ".back"));
}

std::string HostileFolder::ThroughFile(const std::string& name) const {
    File(name + ".file", BytesOf("a file, not a folder"));
    // For "u.dat" the path is "u.dat.file/u.dat", and opening it fails because "u.dat.file" is not
    // a directory.
    return Path(name + ".file/" + name);
}

std::string HostileFolder::Pipe(const std::string& name, const Bytes& bytes) {
    const std::string path = Path(name);
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    // Opened for reading and writing, the pipe's open never waits and it always has a writer.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(fd, 0) << path;
    // Leaving before the push keeps an invalid descriptor out of the list the destructor closes.
    if (fd < 0) return path;
    m_pipeWriters.push_back(fd);
    Bytes waiting;
    // Only whole copies go in: 1025 bytes fit 63 times into 65536, making 64575. The check for
    // empty content keeps the loop from running forever.
    while (!bytes.empty() && waiting.size() + bytes.size() <= PipeBytes) {
        waiting.insert(waiting.end(), bytes.begin(), bytes.end());
    }
    // A pipe may hold less where its owner has many (one page at the least): what does not fit
    // stays out, and the file's own bytes always fit.
    const ssize_t written = ::write(fd, waiting.data(), waiting.size());
    // The descriptor is non-blocking, so a full pipe gives a short count here instead of a wait.
    EXPECT_GE(written, static_cast<ssize_t>(bytes.size())) << path;
    return path;
}

std::string HostileFolder::Locked(const std::string& name, const Bytes& bytes) const {
    const std::string path = File(name, bytes);
    // The rights go last, since File() could not open the file for writing without them.
    fs::permissions(path, fs::perms::none);
    return path;
}

std::vector<std::string> HostileFolder::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted to compare with a fixed
    // list. Subfolders appear by name only.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<Bytes> HostileFolder::Content(const std::string& name) const {
    std::error_code ec;
    // Checked before opening, so a pipe or a device is never read. Links are followed, and a
    // missing file or a link loop gives false rather than an exception.
    if (!fs::is_regular_file(m_folder / name, ec)) return std::nullopt;
    std::ifstream in(m_folder / name, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::vector<Unreadable>& UnreadableKinds() {
    using Maker = decltype(Unreadable::make);
    // Static because AddUnreadableRows() keeps pointers to these elements in its rows. The
    // trailing flags are onlyWithoutRoot, then pipe.
    static const std::vector<Unreadable> kinds{
        {"Folder",
         Maker([](HostileFolder& f, const std::string& n, const Bytes&) { return f.Folder(n); })},
        {"DanglingLink",
         Maker([](HostileFolder& f, const std::string& n, const Bytes&) { return f.Dangling(n); })},
        {"LinkLoop",
         Maker([](HostileFolder& f, const std::string& n, const Bytes&) { return f.Loop(n); })},
        {"PathThroughAFile", Maker([](HostileFolder& f, const std::string& n, const Bytes&) {
             return f.ThroughFile(n);
         })},
        // No file but a device: endless zero bytes.
        {"Device", Maker([](HostileFolder& f, const std::string& n, const Bytes&) {
             return f.LinkTo(n, "/dev/zero");
         })},
        // A file whose every read fails (EIO): the memory of a process at address 0.
        {"ReadError", Maker([](HostileFolder& f, const std::string& n, const Bytes&) {
             return f.LinkTo(n, "/proc/self/mem");
         })},
        {"NoReadPermission",
         Maker([](HostileFolder& f, const std::string& n, const Bytes& content) {
             return f.Locked(n, content);
         }),
         true},
        {"Pipe", Maker([](HostileFolder& f, const std::string& n, const Bytes& content) {
             return f.Pipe(n, content);
         }),
         false, true},
    };
    return kinds;
}

// This only answers the question; HostileTable::SetUp() does the skipping. The effective user
// counts, as it does for file access.
bool RootCannotProduce(const Unreadable& kind) {
    return kind.onlyWithoutRoot && ::geteuid() == 0;
}

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Each char becomes one unit with a zero high byte, so 'A' gives 41 00. That is right for ASCII
// text only.
Bytes Utf16(const std::string& text) {
    Bytes bytes{0xFF, 0xFE};
    for (const char c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        bytes.push_back(0);
    }
    return bytes;
}

Bytes Utf8Marked(const std::string& text) {
    Bytes bytes = BytesOf(text);
    bytes.insert(bytes.begin(), {0xEF, 0xBB, 0xBF});
    return bytes;
}

std::string LfOnly(const std::string& text) {
    std::string lf;
    for (const char c : text) {
        // Drops every CR, also one without an LF behind it.
        if (c != '\r') lf += c;
    }
    return lf;
}

Bytes Binary(std::size_t size) {
    Bytes bytes(size);
    // Letters, symbols and the upper half: no digit, sign, comma, blank or line end.
    constexpr std::string_view kNothing = "ABCxyz!#$%&()*/:;<=>?@[]^_{|}~";
    // The bytes depend on the index alone, so a size always gives the same content, starting 80 42
    // 43 83. Of 1025 bytes the last, at index 1024, is 'y' (1024 % 30 = 4), which a configuration
    // reader meets as the unit type.
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = i % 3 == 0 ? static_cast<std::uint8_t>(0x80 + i % 0x80)
                              : static_cast<std::uint8_t>(kNothing[i % kNothing.size()]);
    }
    return bytes;
}

}  // namespace vorn::test
