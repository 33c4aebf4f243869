#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorn {

// What the save dialog does with the name the operator accepted: the file the tool will write
// under it (the naming rule of wire/SavedFileName.h) and whether that file is already there, so the
// operator must be asked before it is replaced.
struct SaveChoice {
    std::string name;
    bool replaces = false;
};

SaveChoice ChooseSave(std::string_view chosen, std::string_view extension,
                      const std::function<bool(const std::string& name)>& exists);

// The question before an existing file is replaced, about its file name alone.
std::string ReplaceQuestion(std::string_view name);

}  // namespace vorn
