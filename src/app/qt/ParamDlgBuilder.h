#pragma once

namespace vorn {

class QtControls;
class QtWindow;

// Template 171, "Parameter Setup", laid out for the 400 x 200 pixels the opener gives it: the two
// value columns with their labels and the separator between them, the combo boxes in the places
// of the edits, the division offset or compensation distance at the lower left, the message line
// and the two buttons.
class ParamDlgBuilder {
  public:
    static void Build(QtWindow& window, QtControls& controls);
};

}  // namespace vorn
