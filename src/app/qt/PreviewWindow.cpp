/*
 * Draws a table preview as one line and two sets of markers over shared position and count axes.
 * The chart's constructor sets up series and axes once; each Plot replaces their points and then
 * fits the ranges, counts first because the micrometre scale is derived from them.
 * PreviewWindow::Build places the chart and the template's controls in the window, and finally
 * gives the chart to the logic, which plots into it.
 */
#include "app/qt/PreviewWindow.h"

#include <QList>
#include <QPointF>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <cstddef>

#include "app/PreviewTemplate.h"
#include "app/TablePreviewWindow.h"
#include "app/qt/TemplateBuilder.h"
#include "qt/QtFonts.h"
#include "qt/QtWindow.h"

namespace vorn {
namespace {

// The span of the values, widened a little so that nothing sits on the frame; a flat one is
// given room around it.
std::pair<double, double> Room(double low, double high) {
    // A span under one count becomes one count of room on either side: 3 to 3 gives 2 to 4.
    // Otherwise 5% is added at each end: 0 to 100 gives -5 to 105.
    if (high - low < 1.0) return {low - 1.0, high + 1.0};
    const double margin = (high - low) * 0.05;
    return {low - margin, high + margin};
}

}  // namespace

// The series and axes are created without a parent; the chart takes ownership as they are added,
// and setChart passes the chart to the view. The member pointers are therefore plain references
// and must not be deleted here.
PreviewChart::PreviewChart(QWidget* parent)
    : QChartView(parent),
      m_correction(new QLineSeries),
      m_points(new QScatterSeries),
      m_marks(new QScatterSeries),
      m_positions(new QValueAxis),
      m_counts(new QValueAxis),
      m_micrometres(new QValueAxis) {
    setRenderHint(QPainter::Antialiasing);
    setAccessibleName(QStringLiteral("Table preview chart"));
    QChart* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));

    m_correction->setName(QStringLiteral("Correction"));
    m_points->setName(QStringLiteral("Point list"));
    m_points->setMarkerSize(7.0);
    m_marks->setName(QStringLiteral("Out of range"));
    m_marks->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    // Larger than the point list's markers, so a mark on the same place as a point still stands
    // out around it.
    m_marks->setMarkerSize(11.0);
    m_marks->setColor(QColor(0xd0, 0x20, 0x20));
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(m_correction), static_cast<QAbstractSeries*>(m_points),
          static_cast<QAbstractSeries*>(m_marks)}) {
        chart->addSeries(series);
    }

    m_positions->setTitleText(QStringLiteral("Table position (counts)"));
    m_positions->setLabelFormat(QStringLiteral("%.0f"));
    m_positions->setTickCount(5);
    m_counts->setTitleText(QStringLiteral("Correction (counts)"));
    m_counts->setLabelFormat(QStringLiteral("%.0f"));
    m_micrometres->setTitleText(QStringLiteral("Correction (um)"));
    m_micrometres->setLabelFormat(QStringLiteral("%.4g"));
    chart->addAxis(m_positions, Qt::AlignBottom);
    chart->addAxis(m_counts, Qt::AlignLeft);
    chart->addAxis(m_micrometres, Qt::AlignRight);
    // A series can be attached to an axis only after both belong to the chart, so this follows
    // addSeries and addAxis. The micrometre axis gets no series: it is a second scale beside the
    // counts, and its range is set by hand in Plot.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(m_positions);
        series->attachAxis(m_counts);
    }
    setChart(chart);
}

void PreviewChart::Plot(const TablePreview& preview) {
    // Copies the first `count` entries into Qt's point type; a count of zero gives an empty list,
    // which clears the series. Points and marks come with their own counts, so entries beyond
    // those are not drawn.
    const auto series = [](const PreviewPoint* first, std::size_t count) {
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(count));
        for (const PreviewPoint* p = first; p != first + count; ++p) {
            points.append(QPointF(p->position, p->counts));
        }
        return points;
    };
    // Replacing the whole list updates the chart once per series, not once per point.
    m_correction->replace(series(preview.correction.data(), preview.correction.size()));
    m_points->replace(series(preview.points.data(), static_cast<std::size_t>(preview.pointCount)));
    m_marks->replace(series(preview.marks.data(), static_cast<std::size_t>(preview.markCount)));

    m_positions->setRange(preview.viewLeft, preview.viewRight);
    // Rounds the range just set and may change the number of ticks, so it has to come after
    // setRange.
    m_positions->applyNiceNumbers();
    const auto [low, high] = Room(preview.viewLow, preview.viewHigh);
    m_counts->setRange(low, high);
    m_counts->applyNiceNumbers();
    // The same range in micrometres; without a resolution there are none.
    const bool micrometres = preview.micrometresPerCount > 0.0;
    m_micrometres->setVisible(micrometres);
    if (micrometres) {
        // Read back from the counts axis after its rounding, not from low and high, so that both
        // scales cover the same height. Counts from -10 to 10 at 0.5 um each give -5 to 5, and the
        // equal tick count puts the ticks level with each other.
        m_micrometres->setRange(m_counts->min() * preview.micrometresPerCount,
                                m_counts->max() * preview.micrometresPerCount);
        m_micrometres->setTickCount(m_counts->tickCount());
    }
}

// The builder holds a reference to the logic, which must still exist when the window is built.
QtWindowHost::Builder PreviewWindow::BuilderFor(TablePreviewWindow& logic) {
    return [&logic](QtWindow& window, QtControls& controls) { Build(window, controls, logic); };
}

void PreviewWindow::Build(QtWindow& window, QtControls& controls, TablePreviewWindow& logic) {
    window.setWindowTitle(QString::fromUtf8(preview_template::Caption));
    window.setFont(
        QtFonts::Template(QString::fromUtf8(preview_template::Font), preview_template::FontSize));
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    auto* chart = new PreviewChart(&window);
    const Rect where = preview_template::Chart;
    chart->setGeometry(where.left, where.top, where.width, where.height);
    TemplateBuilder b(window, controls);
    b.Add(preview_template::Controls);
    b.JoinLabels();
    window.resize(preview_template::Width, preview_template::Height);
    // Handed over last, when the chart has its place and the controls are registered. The window
    // owns the chart, so the pointer is good only as long as the window lives.
    logic.SetPlot(chart);
}

}  // namespace vorn
