#pragma once

#include <QtCharts/QChartView>
#include <array>

#include "app/IPositionPlot.h"

class QLineSeries;
class QValueAxis;

namespace vorn {

// The monitor's position plot: a line per connector over the seconds since the first report,
// counts on the left. It only draws the series it is handed, in one replace per line, without
// animation or antialiasing, so a redraw costs about the same whatever the window.
class MonitorChart : public QChartView, public IPositionPlot {
    Q_OBJECT
  public:
    explicit MonitorChart(QWidget* parent);

    int PointsAcross() const override;
    void Plot(const PositionSeries& series) override;

    QLineSeries* Line(int connector) const { return m_lines.at(connector - 1); }
    QValueAxis* TimeAxis() const { return m_time; }
    QValueAxis* CountsAxis() const { return m_counts; }

  private:
    std::array<QLineSeries*, 4> m_lines{};
    QValueAxis* m_time;
    QValueAxis* m_counts;
};

}  // namespace vorn
