#pragma once

namespace vorn {

class QtControls;
class QtWindow;

// Template 102, the main window "VORN", in fixed pixel layouts: the left column of picture
// buttons (the logic places it), the COM panel up to 310, the connector panels up to 440, the
// full panel's extra controls and the raw register tool up to 580, and the service buttons
// beyond 580, out of view as the template has them.
class MainWindowBuilder {
  public:
    static void Build(QtWindow& window, QtControls& controls);
};

}  // namespace vorn
