#pragma once

namespace vorn {

class QtControls;
class QtWindow;

// The compare window "Compare configuration", built from its table (app/CompareTemplate.h) by
// the builder of the main window's rows; the list and its column heads in a fixed-pitch font,
// so the columns the logic pads line up.
class CompareBuilder {
  public:
    static void Build(QtWindow& window, QtControls& controls);
};

}  // namespace vorn
