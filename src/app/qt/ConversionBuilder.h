#pragma once

namespace vorn {

class QtControls;
class QtWindow;

// Template 189, "External file convert" (Arial 9, 328 x 260), built from its table
// (app/ConversionTemplate.h): the three steps under their headings and "Close Window". A popup
// with a caption and no close box, like the monitor beside it.
class ConversionBuilder {
  public:
    static void Build(QtWindow& window, QtControls& controls);
};

}  // namespace vorn
