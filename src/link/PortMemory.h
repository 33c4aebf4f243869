#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorn {

// The remembered port number in "init.cfg", and the bounds of the port list (COM002..COM255)
// whose items PortList gives.
class PortMemory {
  public:
    static constexpr int DefaultPort = 5;
    static constexpr int MaxRead = 128;
    static constexpr int FirstListedPort = 2;
    static constexpr int LastListedPort = 255;

    // The number in the file ("a word, then an integer" within its first 128 bytes), or 5 when
    // the file is missing, unreadable, holds no number or one that does not fit an int.
    static int ReadRememberedPort(const std::filesystem::path& file);
    // The number from the text of such a file, with the same fallbacks.
    static int ParseRememberedPort(std::string_view text);
    // Writes exactly "COMPORT=  <port>" without a line end, whole or not at all (temporary file
    // in the same folder, then renamed over the old one). False when that failed.
    static bool WriteRememberedPort(const std::filesystem::path& file, int port);
    static std::string RememberedText(int port);
};

}  // namespace vorn
