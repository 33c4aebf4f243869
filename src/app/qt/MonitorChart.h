#pragma once

#include <QWidget>
#include <array>

#include "app/IPositionPlot.h"

class QChartView;
class QLineSeries;
class QValueAxis;

namespace vorn {

// The monitor's position plot: a line per connector over the seconds before the newest report,
// counts on the left. It only draws the series it is handed, in one replace per line, without
// animation or antialiasing, with one-pixel pens and axes laid out again only when their range
// changes, so a redraw costs about the same whatever the window. The chart itself is made the
// first time it is shown or drawn: the monitor is built at start-up, which need not pay for it.
class MonitorChart : public QWidget, public IPositionPlot {
    Q_OBJECT
  public:
    explicit MonitorChart(QWidget* parent);

    int PointsAcross() const override;
    void Plot(const PositionSeries& series) override;

    bool Made() const { return m_view != nullptr; }
    QLineSeries* Line(int connector);
    QValueAxis* TimeAxis();
    QValueAxis* CountsAxis();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Make();

    QChartView* m_view = nullptr;
    std::array<QLineSeries*, 4> m_lines{};
    QValueAxis* m_time = nullptr;
    QValueAxis* m_counts = nullptr;
};

}  // namespace vorn
