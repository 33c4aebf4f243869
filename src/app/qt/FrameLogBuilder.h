#pragma once

namespace vorn {

class QtControls;
class QtWindow;

// The frame log window "Frame log", built from its table (app/FrameLogTemplate.h) by the builder
// of the main window's rows; the list in a fixed-pitch font, so the hex and the gaps line up,
// scrolled a line at a time.
class FrameLogBuilder {
  public:
    static void Build(QtWindow& window, QtControls& controls);
};

}  // namespace vorn
