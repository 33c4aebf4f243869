#pragma once

#include <QString>
#include <string>

class QPainter;
class QRectF;

namespace vorn {

// The tool's pictures by name ("set0/cn1_on"), kept as SVG in the Qt resources under
// ":/pictures/". Drawing them as vectors keeps them crisp at any device pixel ratio.
class QtArtwork {
  public:
    static QString ResourcePath(const std::string& name);
    static bool Exists(const std::string& name);
    // Draws the picture scaled into the rectangle; an unknown or empty name draws nothing and
    // returns false.
    static bool Draw(QPainter& painter, const QRectF& where, const std::string& name);
    // Any SVG resource by its full path, e.g. the monitor's background.
    static bool DrawResource(QPainter& painter, const QRectF& where, const QString& path);
};

}  // namespace vorn
