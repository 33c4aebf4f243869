#include "app/qt/MonitorChart.h"

#include <QList>
#include <QPointF>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace vorn {

MonitorChart::MonitorChart(QWidget* parent)
    : QChartView(parent), m_time(new QValueAxis), m_counts(new QValueAxis) {
    setAccessibleName(QStringLiteral("Position plot"));
    setRenderHint(QPainter::Antialiasing, false);
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->addAxis(m_time, Qt::AlignBottom);
    chart->addAxis(m_counts, Qt::AlignLeft);
    m_time->setTitleText(QStringLiteral("Time (s)"));
    m_time->setLabelFormat(QStringLiteral("%.0f"));
    m_counts->setLabelFormat(QStringLiteral("%.0f"));
    for (std::size_t k = 0; k < m_lines.size(); ++k) {
        auto* line = new QLineSeries;
        line->setName(QStringLiteral("CN%1").arg(k + 1));
        chart->addSeries(line);
        line->attachAxis(m_time);
        line->attachAxis(m_counts);
        m_lines[k] = line;
    }
    m_time->setRange(0, 1);
    m_counts->setRange(-1, 1);
    setChart(chart);
}

int MonitorChart::PointsAcross() const {
    // Before the first layout the plot area is empty; the view's width is near enough then.
    const auto area = static_cast<int>(chart()->plotArea().width());
    return std::max(1, area > 0 ? area : width());
}

void MonitorChart::Plot(const PositionSeries& series) {
    for (std::size_t k = 0; k < m_lines.size(); ++k) {
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(series.lines[k].size()));
        for (const PlotPoint& p : series.lines[k]) points.append(QPointF(p.seconds, p.count));
        m_lines[k]->replace(points);
    }
    m_time->setRange(series.left, std::max(series.right, series.left + 1.0));
    // Nothing sits on the frame, and a count that stands still gets room around it.
    const double margin = std::max((series.high - series.low) * 0.05, 1.0);
    m_counts->setRange(std::floor(series.low - margin), std::ceil(series.high + margin));
}

}  // namespace vorn
