#pragma once

#include <functional>
#include <string>

namespace vorn {

// Which file F1 opens. The help file "VORN-1000Manager.chm" of the current folder, as the tool
// has always looked for it, when it is there; otherwise the tool's own help in HTML, installed
// with it (the build tree holds a copy at the same place beside its binaries, so a tool run from
// there finds it too). With neither, the .chm's name all the same, and the desktop says it is
// missing, as it always has.
class HelpFile {
  public:
    static constexpr const char* Chm = "VORN-1000Manager.chm";
    using Exists = std::function<bool(const std::string& path)>;

    // The HTML help of a program in `programFolder`: the help's place relative to the binaries,
    // as the install rules put it.
    static std::string HtmlFor(const std::string& programFolder);
    // The file F1 opens for a program in `programFolder`, asking `exists` about each in turn.
    static std::string For(const std::string& programFolder, const Exists& exists);
};

}  // namespace vorn
