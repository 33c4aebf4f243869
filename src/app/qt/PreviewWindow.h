#pragma once

#include <QtCharts/QChartView>

#include "app/ITablePlot.h"
#include "qt/QtWindowHost.h"

class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace vorn {

class QtControls;
class QtWindow;
class TablePreviewWindow;

// The table preview's chart: the correction as a line over the table positions in counts, the
// point list and the entries where the build left the range as markers, a counts axis on the
// left and the same range in micrometres on the right. It only draws the series it is handed.
class PreviewChart : public QChartView, public ITablePlot {
    Q_OBJECT
  public:
    explicit PreviewChart(QWidget* parent);

    void Plot(const TablePreview& preview) override;

    QLineSeries* Correction() const { return m_correction; }
    QScatterSeries* Points() const { return m_points; }
    QScatterSeries* Marks() const { return m_marks; }
    QValueAxis* CountsAxis() const { return m_counts; }
    QValueAxis* MicrometresAxis() const { return m_micrometres; }

  private:
    QLineSeries* m_correction;
    QScatterSeries* m_points;
    QScatterSeries* m_marks;
    QValueAxis* m_positions;
    QValueAxis* m_counts;
    QValueAxis* m_micrometres;
};

// The table preview window "Table preview" (640 x 460): the chart over the upper part, the rows
// of its table (app/PreviewTemplate.h) below.
class PreviewWindow {
  public:
    // The window's builder: it hands the chart to `logic`, which draws into it.
    static QtWindowHost::Builder BuilderFor(TablePreviewWindow& logic);
    static void Build(QtWindow& window, QtControls& controls, TablePreviewWindow& logic);
};

}  // namespace vorn
