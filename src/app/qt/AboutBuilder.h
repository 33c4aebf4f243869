#pragma once

namespace vorn {

class QtControls;
class QtWindow;

// Template 100, the About box "VORN 정보": the application icon, "VORN 버전 1.0" and "확인".
class AboutBuilder {
  public:
    static void Build(QtWindow& window, QtControls& controls);
};

}  // namespace vorn
