#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vorn {

enum class BoxButtons { Ok, OkCancel, YesNo };
enum class BoxAnswer { Ok, Cancel, Yes, No };

// Message boxes, file dialogs, the desktop's viewer and posted messages. Modal calls keep the
// window's timers ticking.
class IDialogs {
  public:
    virtual ~IDialogs() = default;
    virtual BoxAnswer messageBox(const std::string& text, BoxButtons buttons) = 0;
    // filter as the tool gives it, e.g. "CompTable (*.dat) | *.dat|", each text shown as it is
    // (seams/FileFilter.h); title says the task ("Open configuration"); nullopt when
    // cancelled.
    virtual std::optional<std::string> openFileName(const std::string& filter,
                                                    const std::string& title) = 0;
    // The name chosen. Before it is taken the operator is asked whether to replace the file the
    // tool will write under it: the name by the naming rule (wire/SavedFileName.h) with the
    // extension of the filter's first pattern (SaveExtension), e.g. "unit" -> "unit.dat".
    virtual std::optional<std::string> saveFileName(const std::string& filter,
                                                    const std::string& title) = 0;
    // Opens a file with the desktop's viewer (help file, editor); no shell is involved.
    virtual void openWithDesktop(const std::string& path) = 0;
    // Runs the call after the current handler has returned, like a posted window message.
    virtual void post(std::function<void()> message) = 0;
};

}  // namespace vorn
