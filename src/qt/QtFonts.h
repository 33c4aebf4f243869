#pragma once

#include <QFont>
#include <QString>

namespace vorn {

// The templates' fonts on Linux. "Arial" maps to a metric-compatible face (Liberation Sans) so
// the fixed pixel layouts keep their room, Hangul falls back to Nanum Gothic, and "Arial Black"
// becomes the heaviest weight of the same face. Sizes are template points at 96 dots per inch,
// turned into pixels so the layouts do not depend on the screen's resolution setting.
class QtFonts {
  public:
    static void Install();
    static QFont Template(const QString& family, int points);
};

}  // namespace vorn
