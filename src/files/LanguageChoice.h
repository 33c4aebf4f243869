#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The language of the texts the tool shows: the given texts (the questions and the wizard in
// Korean, the results in English) or English throughout. Neither changes a file, a frame or
// vorn-cli's JSON.
enum class Language { Given, English };

// The operator's choice, by its code on the command line (--lang ko|en) and as the tool
// remembers it in language.cfg in its configuration folder ("LANGUAGE=en").
class LanguageChoice {
  public:
    static constexpr std::string_view FileName = "language.cfg";
    static constexpr std::size_t MaxRead = 128;

    // "ko" (the given texts) or "en"; none for any other code.
    static std::optional<Language> FromCode(std::string_view code);
    static std::string_view Code(Language language);

    // The remembered choice; the given texts when the file is missing, unreadable or names no
    // language, so a damaged file never keeps the tool from starting.
    static Language ReadRemembered(const std::filesystem::path& file);
    static Language ParseRemembered(std::string_view text);
    // Writes "LANGUAGE=<code>\n" whole or not at all. False when that failed.
    static bool WriteRemembered(const std::filesystem::path& file, Language language);
    static std::string RememberedText(Language language);
};

}  // namespace vorn
