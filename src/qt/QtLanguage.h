#pragma once

#include <QString>
#include <string_view>

#include "files/LanguageChoice.h"

namespace vorn {

// The texts the tool shows, in the operator's language through Qt's translation system: the
// English catalogue (translations/vorn_en.ts, built into the program) is installed on the
// application or removed. Every text the tool gives goes through Text() where a widget or a box
// shows it, so the core keeps the given texts and the tests compare those.
class QtLanguage {
  public:
    // The catalogue's one context.
    static constexpr const char* Context = "vorn";

    // Makes LANGUAGE the application's; Qt then tells every widget of the change. False when the
    // English catalogue could not be loaded: the given texts stay. Needs the application.
    static bool Use(Language language);
    static Language Current();
    // The text to show for a text the tool gives: its English when English is in use and the
    // catalogue has it, the text itself otherwise.
    static QString Text(std::string_view given);
    // Each language's name in itself, as the language menu lists it.
    static QString NativeName(Language language);
};

}  // namespace vorn
