#pragma once

namespace vorn {

class QtControls;
class QtWindow;

// Template 191, the special setting wizard "Special setting for User", built from its table
// (app/SpecialTemplate.h) by the builder of the main window's rows; the wizard sizes the window
// itself, first to the use row alone.
class SpecialSettingBuilder {
  public:
    static void Build(QtWindow& window, QtControls& controls);
};

}  // namespace vorn
