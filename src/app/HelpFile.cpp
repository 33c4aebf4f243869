#include "app/HelpFile.h"

#include <filesystem>

namespace vorn {

std::string HelpFile::HtmlFor(const std::string& programFolder) {
    // Set by the install rules: the help's place relative to the folder of the binaries.
    return (std::filesystem::path(programFolder) / VORN_HELP_FROM_PROGRAM).lexically_normal();
}

std::string HelpFile::For(const std::string& programFolder, const Exists& exists) {
    if (exists(Chm)) return Chm;
    const std::string html = HtmlFor(programFolder);
    return exists(html) ? html : Chm;
}

}  // namespace vorn
