#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// One choice of a file dialog's filter list: the text the operator reads, word for word, and the
// patterns that choose the files shown.
struct FileFilter {
    std::string text;
    std::vector<std::string> patterns;
};

// The tool's filter string as its choices: "Text | pattern|Text | pattern;pattern|", each text
// and pattern list trimmed. A choice without patterns shows every file; one without text shows
// its patterns.
std::vector<FileFilter> FileFilters(std::string_view filter);

// The choices as a Qt file dialog's name filters: "Text (pattern pattern)". The dialog hides the
// bracketed patterns at the end, so the text is shown as it is, brackets of its own and all.
std::vector<std::string> NameFilters(std::string_view filter);

// The extension a saved file gets, from the first pattern of the first choice: ".dat" for
// "CompTable (*.dat) | *.dat|"; empty when that pattern names no single extension ("*", "*.*").
std::string SaveExtension(std::string_view filter);

}  // namespace vorn
