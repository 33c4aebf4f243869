#pragma once

namespace vorn {

class QtControls;
class QtWindow;

// Template 169, "Monitor dialog" (Arial Black 10, 317 x 337): the background picture with the
// four connector rows, their right-aligned counts, "Comp.x" with CN1 - CN3 under it, and the
// buttons "Clear Position" and "Close Window". A popup with a caption and no close box.
class MonitorBuilder {
  public:
    static void Build(QtWindow& window, QtControls& controls);
};

}  // namespace vorn
