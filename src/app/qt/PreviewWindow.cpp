#include "app/qt/PreviewWindow.h"

#include <QList>
#include <QPointF>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cstddef>

#include "app/PreviewTemplate.h"
#include "app/TablePreviewWindow.h"
#include "app/qt/TemplateBuilder.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtWindow.h"

namespace vorn {
namespace {

// The span of the values, widened a little so that nothing sits on the frame; a flat one is
// given room around it.
std::pair<double, double> Room(double low, double high) {
    if (high - low < 1.0) return {low - 1.0, high + 1.0};
    const double margin = (high - low) * 0.05;
    return {low - margin, high + margin};
}

}  // namespace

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
    m_micrometres->setLabelFormat(QStringLiteral("%.3g"));
    chart->addAxis(m_positions, Qt::AlignBottom);
    chart->addAxis(m_counts, Qt::AlignLeft);
    chart->addAxis(m_micrometres, Qt::AlignRight);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(m_positions);
        series->attachAxis(m_counts);
    }
    setChart(chart);
}

void PreviewChart::Plot(const TablePreview& preview) {
    double left = preview.correction.front().position;
    double right = preview.correction.back().position;
    double low = 0.0;
    double high = 0.0;
    const auto take = [&](const PreviewPoint& p) {
        left = std::min(left, p.position);
        right = std::max(right, p.position);
        low = std::min(low, p.counts);
        high = std::max(high, p.counts);
        return QPointF(p.position, p.counts);
    };

    QList<QPointF> correction;
    correction.reserve(static_cast<qsizetype>(preview.correction.size()));
    for (const PreviewPoint& p : preview.correction) correction.append(take(p));
    QList<QPointF> points;
    for (int k = 0; k < preview.pointCount; ++k) {
        points.append(take(preview.points[static_cast<std::size_t>(k)]));
    }
    QList<QPointF> marks;
    for (int k = 0; k < preview.markCount; ++k) {
        marks.append(take(preview.marks[static_cast<std::size_t>(k)]));
    }
    m_correction->replace(correction);
    m_points->replace(points);
    m_marks->replace(marks);

    const auto [x0, x1] = Room(left, right);
    m_positions->setRange(x0, x1);
    const auto [y0, y1] = Room(low, high);
    m_counts->setRange(y0, y1);
    // The same range in micrometres; without a resolution there are none.
    const bool micrometres = preview.micrometresPerCount > 0.0;
    m_micrometres->setVisible(micrometres);
    if (micrometres) {
        m_micrometres->setRange(y0 * preview.micrometresPerCount, y1 * preview.micrometresPerCount);
    }
}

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
    logic.SetPlot(chart);
}

}  // namespace vorn
