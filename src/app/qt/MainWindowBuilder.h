#pragma once

namespace vorn {

class QtControls;
class QtWindow;

// Template 102, the main window "VORN", built from its table (app/MainWindowTemplate.h): every
// control of the template in its place with its caption or name and its items, the labels that
// stand beside an edit or a combo box naming it for a screen reader.
class MainWindowBuilder {
  public:
    static void Build(QtWindow& window, QtControls& controls);
};

}  // namespace vorn
