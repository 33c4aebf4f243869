#pragma once

#include <optional>
#include <string>

#include "files/LanguageChoice.h"

namespace vorn {

// What the command line and the environment decide for one run of the tool.
struct AppOptions {
    // Replaces the built-in port-number-to-device rule; one %d, the port number.
    std::optional<std::string> deviceFormat;
    // The frame log's opt-in file: every frame sent and received appended, one line each.
    std::optional<std::string> frameLogFile;
    // The remembered port; the program sets it to the current folder's init.cfg when there is
    // one, else the user's configuration folder's (PortMemory::RememberedFile).
    std::string rememberedPortFile = "init.cfg";
    // What F1 opens; the program sets it to the .chm of the current folder or the tool's own
    // help (app/HelpFile.h).
    std::string helpFile = "VORN-1000Manager.chm";
    // The texts' language for this run (--lang; the program puts the remembered choice here
    // when none is given; none: the given texts), and where the language menu remembers a
    // choice (none: not remembered).
    std::optional<Language> language;
    std::optional<std::string> languageFile;
};

}  // namespace vorn
