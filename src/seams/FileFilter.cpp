/*
 * Cuts a filter string at its bars into pairs of text and patterns, from which the name filters
 * and the extension for saving are derived. Both derivations go through FileFilters and so share
 * its order and its handling of blank entries. Each choice it returns has a text and at least one
 * pattern, which SaveExtension relies on when it takes the first pattern.
 */
#include "seams/FileFilter.h"

namespace vorn {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // For " *.dat " the first is 1 and the last 5, so 5 characters are kept.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Patterns are separated by semicolons, as the tool writes them, or by blanks.
std::vector<std::string> Patterns(std::string_view list) {
    std::vector<std::string> patterns;
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t end = list.find_first_of("; \t", at);
        const std::string_view pattern =
            Trimmed(list.substr(at, end == std::string_view::npos ? end : end - at));
        // In "*.dat; *.txt" the blank after the semicolon ends an empty piece, which is dropped
        // here.
        if (!pattern.empty()) patterns.emplace_back(pattern);
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return patterns;
}

std::string Joined(const std::vector<std::string>& patterns) {
    std::string joined;
    for (const std::string& pattern : patterns) {
        if (!joined.empty()) joined += ' ';
        joined += pattern;
    }
    return joined;
}

}  // namespace

std::vector<FileFilter> FileFilters(std::string_view filter) {
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    for (std::size_t bar = filter.find('|'); bar != std::string_view::npos;
         bar = filter.find('|', at)) {
        parts.push_back(filter.substr(at, bar - at));
        at = bar + 1;
    }
    parts.push_back(filter.substr(at));

    std::vector<FileFilter> choices;
    // A last part without a partner is left out: "A | *.a|" gives three parts, the third being the
    // empty one after the closing bar.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter choice{std::string(Trimmed(parts[i])), Patterns(parts[i + 1])};
        if (choice.text.empty() && choice.patterns.empty()) continue;
        if (choice.patterns.empty()) choice.patterns.emplace_back("*");
        if (choice.text.empty()) choice.text = Joined(choice.patterns);
        choices.push_back(std::move(choice));
    }
    return choices;
}

std::vector<std::string> NameFilters(std::string_view filter) {
    std::vector<std::string> names;
    for (const FileFilter& choice : FileFilters(filter)) {
        names.push_back(choice.text + " (" + Joined(choice.patterns) + ")");
    }
    return names;
}

std::string SaveExtension(std::string_view filter) {
    const std::vector<FileFilter> choices = FileFilters(filter);
    if (choices.empty()) return {};
    const std::string_view pattern = choices.front().patterns.front();
    if (!pattern.starts_with("*.")) return {};
    const std::string_view extension = pattern.substr(1);
    // The extension includes its dot, so "*." leaves one character and is refused, as is "*.da?"
    // for its wildcard.
    if (extension.size() < 2 || extension.find_first_of("*?[]") != std::string_view::npos)
        return {};
    return std::string(extension);
}

}  // namespace vorn
