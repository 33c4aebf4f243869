/*
 * The existence check runs on the name SavedFileName returns, not on the one typed, so the replace
 * question concerns the file that will be written.
 */
#include "seams/SaveChoice.h"

#include "wire/SavedFileName.h"

namespace vorn {

SaveChoice ChooseSave(std::string_view chosen, std::string_view extension,
                      const std::function<bool(const std::string& name)>& exists) {
    SaveChoice choice{SavedFileName(chosen, extension)};
    choice.replaces = exists(choice.name);
    return choice;
}

std::string ReplaceQuestion(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    // Without a slash the whole name is kept; "out/a.bin" gives "a.bin".
    const std::string_view fileName =
        slash == std::string_view::npos ? name : name.substr(slash + 1);
    return std::string(fileName) + " already exists.\nDo you want to replace it?";
}

}  // namespace vorn
