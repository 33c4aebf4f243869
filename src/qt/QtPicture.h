#pragma once

#include <QPixmap>
#include <QSize>
#include <QWidget>
#include <map>
#include <string>

namespace vorn {

// A static picture of the template (state pictures, link indicator, panel headers, badges):
// paints the named SVG over its whole area, nothing when no picture is set.
//
// The link indicator changes its picture on every tick of the timer cycle, so a repaint must be
// cheap: each picture the widget has shown is kept drawn at the widget's size and pixel ratio,
// and a repaint copies it. Where no other control of the window lies under or over the picture,
// the window's background is drawn into the copy as well and the widget paints every pixel
// itself, so the window is not repainted beneath it. That is decided when the picture is placed
// (its move and resize, the first show included) and when a sibling is (SiblingPlaced), not on
// every picture change: the indicator changes its picture on every tick.
class QtPicture : public QWidget {
    Q_OBJECT
  public:
    explicit QtPicture(QWidget* parent = nullptr);

    void setPicture(const std::string& name);
    const std::string& picture() const { return m_picture; }
    // Another control of the same parent has moved or changed size: it may now lie under or over
    // the picture, or no longer.
    void SiblingPlaced() { DecideBackground(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The picture drawn for the current size, ratio and background, the first time it is asked for.
    const QPixmap& Drawn(const std::string& name);
    // Paints its own background only while no sibling overlaps it.
    void DecideBackground();
    bool paintsBackground() const { return testAttribute(Qt::WA_OpaquePaintEvent); }

    std::string m_picture;
    std::map<std::string, QPixmap> m_drawn;
    QSize m_drawnSize;
    qreal m_drawnRatio = 0;
};

}  // namespace vorn
