#pragma once

#include <QString>

namespace vorn {

class QtWindowSystem;

// What every window of the skin shares: the widget style, the template fonts, the artwork in the
// resources, the application icon and the monitor's background.
class SkinLook {
  public:
    // Once, after the QApplication exists.
    static void Install();
    // The limit of Qt's pixmap cache: none, so it keeps nothing (see Install).
    static constexpr int PixmapCacheKb = 0;
    // The builders of the tool's own windows: Parameter Setup, the monitor, the conversion window,
    // the special setting wizard, the compare window, the frame log and the About box. The table
    // preview's needs the window logic it draws for (PreviewWindow::BuilderFor).
    static void RegisterWindows(QtWindowSystem& windows);
    static QString IconPath() { return QStringLiteral(":/vorn/vorn-manager.svg"); }
    static QString MonitorBackgroundPath() {
        return QStringLiteral(":/vorn/monitor_background.svg");
    }
};

}  // namespace vorn
