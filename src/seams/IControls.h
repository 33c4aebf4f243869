#pragma once

#include <string>

namespace vorn {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// The kinds of control a window template holds.
enum class ControlKind {
    PushButton,
    PictureButton,
    CheckBox,
    Label,
    Picture,
    ComboBox,
    List,
    Progress,
    Edit
};

// One window and its controls, addressed by the numeric identifiers of the window's template.
// Texts are UTF-8. A control of the wrong kind ignores what does not apply to it.
class IControls {
  public:
    virtual ~IControls() = default;

    virtual void setText(int id, const std::string& text) = 0;
    virtual std::string text(int id) const = 0;
    virtual void setShown(int id, bool shown) = 0;
    virtual bool shown(int id) const = 0;
    virtual void setEnabled(int id, bool enabled) = 0;
    virtual bool enabled(int id) const = 0;
    virtual void setChecked(int id, bool checked) = 0;
    virtual bool checked(int id) const = 0;
    // Combo boxes: index of the selected item, -1 for none.
    virtual void setSelected(int id, int index) = 0;
    virtual int selected(int id) const = 0;

    // Pictures by name, "set0/cn1_on" (see app/Pictures.h); picture buttons get two.
    virtual void setPicture(int id, const std::string& picture) = 0;
    virtual std::string picture(int id) const = 0;
    virtual void setButtonPictures(int id, const std::string& normal,
                                   const std::string& pressed) = 0;
    virtual void setTooltip(int id, const std::string& tip) = 0;
    virtual void setHandCursor(int id) = 0;
    // Control placement in client pixels.
    virtual void place(int id, Rect where) = 0;
    virtual Rect placement(int id) const = 0;

    // List boxes.
    virtual void addLine(int id, const std::string& line) = 0;
    virtual void deleteLine(int id, int index) = 0;
    // Changes the text of one line in place: the selection, and an open list, stay as they are.
    virtual void setLineText(int id, int index, const std::string& line) = 0;
    virtual int lineCount(int id) const = 0;
    virtual std::string line(int id, int index) const = 0;

    // Progress bars.
    virtual void setRange(int id, int low, int high) = 0;
    virtual void setProgress(int id, int position) = 0;
    virtual int progress(int id) const = 0;

    // The window itself: screen rectangle, title, visibility, and the end of a modal run.
    virtual Rect windowRect() const = 0;
    virtual void setWindowRect(Rect where) = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual std::string title() const = 0;
    virtual void showWindow(bool shown) = 0;
    virtual bool windowShown() const = 0;
    virtual void endDialog(int result) = 0;
};

}  // namespace vorn
