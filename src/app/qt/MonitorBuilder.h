#pragma once

#include "qt/QtWindowHost.h"

namespace vorn {

class CMtrDlg;
class MonitorChart;
class QtControls;
class QtWindow;

// Template 169, "Monitor dialog" (Arial Black 10, 317 x 337): the background picture with the
// four connector rows, their right-aligned counts, "Comp.x" with CN1 - CN3 under it, and the
// buttons "Clear Position" and "Close Window". A popup with a caption and no close box. Right of
// them the position plot with its lanes' check boxes, window combo, pause and export
// (app/MonitorTemplate.h).
class MonitorBuilder {
  public:
    // The window's builder: it hands the chart to `logic`, which draws into it.
    static QtWindowHost::Builder BuilderFor(CMtrDlg& logic);
    // The window with a chart nothing draws into.
    static void Build(QtWindow& window, QtControls& controls);

  private:
    static MonitorChart* BuildWindow(QtWindow& window, QtControls& controls);
};

}  // namespace vorn
