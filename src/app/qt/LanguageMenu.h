#pragma once

#include <filesystem>
#include <optional>

namespace vorn {

class QtWindow;

// The main window's language entries: "한국어" (the given texts) and "English", one checked.
// Choosing one takes effect at once (the boxes, the wizard and the menu follow it; the main
// window's own texts are English in both) and is remembered in REMEMBER_IN when there is one.
class LanguageMenu {
  public:
    static void Add(QtWindow& window, std::optional<std::filesystem::path> rememberIn);
};

}  // namespace vorn
