#include "app/qt/MonitorChart.h"

#include <QList>
#include <QPen>
#include <QPointF>
#include <QVBoxLayout>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace vorn {

MonitorChart::MonitorChart(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Position plot"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void MonitorChart::Make() {
    if (m_view) return;
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->setMargins(QMargins(2, 2, 2, 2));
    m_time = new QValueAxis;
    m_counts = new QValueAxis;
    chart->addAxis(m_time, Qt::AlignBottom);
    chart->addAxis(m_counts, Qt::AlignLeft);
    m_time->setTitleText(QStringLiteral("Seconds before the newest report"));
    m_time->setLabelFormat(QStringLiteral("%.0f"));
    m_counts->setLabelFormat(QStringLiteral("%.0f"));
    for (std::size_t k = 0; k < m_lines.size(); ++k) {
        auto* line = new QLineSeries;
        line->setName(QStringLiteral("CN%1").arg(k + 1));
        chart->addSeries(line);
        // The theme's colour in a one-pixel cosmetic pen, which is drawn without stroking the
        // path: a fraction of the cost.
        QPen pen = line->pen();
        pen.setWidth(1);
        pen.setCosmetic(true);
        line->setPen(pen);
        line->attachAxis(m_time);
        line->attachAxis(m_counts);
        m_lines[k] = line;
    }
    m_time->setRange(-1, 0);
    m_counts->setRange(-1, 1);
    m_view = new QChartView(chart, this);
    m_view->setRenderHint(QPainter::Antialiasing, false);
    layout()->addWidget(m_view);
}

void MonitorChart::showEvent(QShowEvent* event) {
    Make();
    QWidget::showEvent(event);
}

QLineSeries* MonitorChart::Line(int connector) {
    Make();
    return m_lines.at(static_cast<std::size_t>(connector - 1));
}

QValueAxis* MonitorChart::TimeAxis() {
    Make();
    return m_time;
}

QValueAxis* MonitorChart::CountsAxis() {
    Make();
    return m_counts;
}

int MonitorChart::PointsAcross() const {
    // Before the first layout the plot area is empty; the widget's width is near enough then.
    const int area = m_view ? static_cast<int>(m_view->chart()->plotArea().width()) : 0;
    return std::max(1, area > 0 ? area : width());
}

void MonitorChart::Plot(const PositionSeries& series) {
    Make();
    // Seconds before the view's end: the time axis stands still while the lines move under it,
    // so its labels are not laid out again on every draw.
    for (std::size_t k = 0; k < m_lines.size(); ++k) {
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(series.lines[k].size()));
        for (const PlotPoint& p : series.lines[k]) {
            points.append(QPointF(p.seconds - series.right, p.count));
        }
        m_lines[k]->replace(points);
    }
    const double span = std::max(series.right - series.left, 1.0);
    m_time->setRange(-span, 0);
    // The counts axis keeps its range while the counts stay inside it and fill a fair part of
    // it; otherwise it takes the counts' span again with room around it, in round numbers.
    const double low = series.low;
    const double high = series.high;
    const bool inside = low >= m_counts->min() && high <= m_counts->max();
    if (!inside || (high - low) * 4 < m_counts->max() - m_counts->min()) {
        const double margin = std::max((high - low) * 0.1, 1.0);
        m_counts->setRange(std::floor(low - margin), std::ceil(high + margin));
        m_counts->applyNiceNumbers();
    }
}

}  // namespace vorn
