#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include "app/IPositionPlot.h"

namespace vorn {

// The monitor's position plot: a lane per connector shown, one above the other, each with its
// own counts scale on the left, over the seconds before the newest report. It only paints the
// series it is handed, lanes, ticks and labels as the plot laid them out: one polyline per lane
// in a one-pixel pen without antialiasing, so a redraw costs about the same whatever the window.
// The labels' room on the left fits the widest count, so the lanes' time axes line up and do
// not move as the counts change.
class MonitorChart : public QWidget, public IPositionPlot {
    Q_OBJECT
  public:
    explicit MonitorChart(QWidget* parent);

    int PointsAcross() const override;
    int PointsHigh() const override;
    void Plot(const PositionSeries& series) override;

    // Each connector's colour (1 to 4), which its lane's check box shares.
    static QColor LineColour(int connector);
    // The lanes' area, in the widget's pixels: right of the labels, over the time axis.
    QRect LanesArea() const;
    // A connector's lane in the widget's pixels; empty while it is not shown.
    QRect Lane(int connector) const;
    // Where a point of a connector's line is painted.
    QPointF Place(int connector, const PlotPoint& point) const;
    // The series painted last.
    const PositionSeries& Painted() const { return m_series; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double XOf(double secondsBeforeEnd) const;
    double YOf(const PlotLane& lane, const QRect& where, double count) const;
    void PaintLane(QPainter& painter, int connector) const;
    void PaintTimeAxis(QPainter& painter) const;

    QFont m_font;
    int m_labelsWidth = 0;
    int m_timeHeight = 0;
    PositionSeries m_series;
};

}  // namespace vorn
