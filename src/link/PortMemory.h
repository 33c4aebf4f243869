#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorn {

// The remembered port number in "init.cfg", where that file is kept, and the bounds of the port
// list (COM002..COM255) whose items PortList gives.
class PortMemory {
  public:
    static constexpr std::string_view FileName = "init.cfg";
    static constexpr int DefaultPort = 5;
    static constexpr int MaxRead = 128;
    static constexpr int FirstListedPort = 2;
    static constexpr int LastListedPort = 255;

    // The number in the file ("a word, then an integer" within its first 128 bytes), or 5 when
    // the file is missing, unreadable, holds no number or one that does not fit an int.
    static int ReadRememberedPort(const std::filesystem::path& file);
    // The number from the text of such a file, with the same fallbacks.
    static int ParseRememberedPort(std::string_view text);
    // The file the tool reads the port from and writes it to: "init.cfg" in the folder it was
    // started from when that file is there, so a folder that holds one goes on using it;
    // otherwise vorn-manager/init.cfg in the user's configuration folder, $XDG_CONFIG_HOME or
    // else $HOME/.config, so a tool started from a desktop entry keeps its port in one place;
    // "init.cfg" when neither is known. An unset (null), empty or relative variable is ignored,
    // as the XDG base directory rule says.
    static std::filesystem::path RememberedFile(bool startFolderHasFile, const char* xdgConfigHome,
                                                const char* home);
    // Writes exactly "COMPORT=  <port>" without a line end, whole or not at all (temporary file
    // in the same folder, then renamed over the old one), making the folder when it is missing
    // (the configuration folder before the first connect). False when that failed.
    static bool WriteRememberedPort(const std::filesystem::path& file, int port);
    static std::string RememberedText(int port);
};

}  // namespace vorn
