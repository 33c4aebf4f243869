/*
 * Maps the language setting to and from its code and its one-line file. Reading goes from file to
 * text to code, and a step that finds nothing usable ends in Language::Given.
 */
#include "files/LanguageChoice.h"

#include <array>
#include <fstream>
#include <system_error>

#include "link/RememberedFile.h"

namespace vorn {

namespace {

constexpr std::string_view Key = "LANGUAGE=";

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    // Blank text has no first character to cut from; passing npos on to substr would throw.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::optional<Language> LanguageChoice::FromCode(std::string_view code) {
    if (code == "ko") return Language::Given;
    if (code == "en") return Language::English;
    return std::nullopt;
}

std::string_view LanguageChoice::Code(Language language) {
    return language == Language::English ? "en" : "ko";
}

Language LanguageChoice::ReadRemembered(const std::filesystem::path& file) {
    // Only a file is read: opening a pipe would wait for a writer and hold the start-up.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Language::Given;
    std::ifstream in(file, std::ios::binary);
    if (!in) return Language::Given;
    std::array<char, MaxRead> buffer{};
    // A file shorter than MaxRead sets the stream's fail state, which does not matter here: gcount
    // still tells how many bytes arrived.
    in.read(buffer.data(), buffer.size());
    return ParseRemembered(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
}

Language LanguageChoice::ParseRemembered(std::string_view text) {
    // Without a newline, find gives npos and the whole text is the line. "LANGUAGE= en\r\n" is cut
    // and trimmed to "LANGUAGE= en", and the part after the key to "en".
    const std::string_view line = Trimmed(text.substr(0, text.find('\n')));
    if (!line.starts_with(Key)) return Language::Given;
    return FromCode(Trimmed(line.substr(Key.size()))).value_or(Language::Given);
}

bool LanguageChoice::WriteRemembered(const std::filesystem::path& file, Language language) {
    return remembered_file::WriteWhole(file, RememberedText(language));
}

std::string LanguageChoice::RememberedText(Language language) {
    return std::string(Key) + std::string(Code(language)) + "\n";
}

}  // namespace vorn
