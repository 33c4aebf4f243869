#pragma once

namespace vorn {

class IControls;
class ITimers;

// Keys the tool's windows look at before normal dialog processing.
enum class Key { Enter, Escape, F1, Control, C, H, O, S, Other };

// Command identifiers every window understands: Enter not swallowed, and Esc or the close box.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// A window whose behaviour is plain C++. The platform builds its controls from the template,
// calls Attach, then OnInitDialog, and delivers clicks, toggles and selection changes as
// OnCommand(control id) and key-downs through PreTranslateKeyDown.
class IWindowLogic {
  public:
    virtual ~IWindowLogic() = default;
    virtual void Attach(IControls& controls, ITimers& timers) = 0;
    virtual void OnInitDialog() = 0;
    virtual void OnCommand(int controlId) = 0;
    // true: the key is swallowed. An unswallowed Esc becomes OnCommand(kIdCancel).
    virtual bool PreTranslateKeyDown(Key key) = 0;
};

// The window templates the tool builds besides its main window. The table preview, the compare
// window and the frame log are the tool's own windows, numbered after the others.
enum class WindowTemplate {
    ParameterSetup = 171,
    Monitor = 169,
    About = 100,
    Conversion = 189,
    SpecialSetting = 191,
    TablePreview = 200,
    Compare = 201,
    FrameLog = 202
};

// Creates the tool's own windows. Modal runs return the value given to endDialog.
class IWindowSystem {
  public:
    virtual ~IWindowSystem() = default;
    virtual int runModal(IWindowLogic& window, WindowTemplate which) = 0;
    // Builds a modeless window, hidden; it lives as long as the window system.
    virtual void createModeless(IWindowLogic& window, WindowTemplate which) = 0;
};

}  // namespace vorn
