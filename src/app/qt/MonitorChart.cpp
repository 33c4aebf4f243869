/*
 * Paints position lines from a stored copy of the last series. Plot replaces the copy and asks for
 * a repaint; paintEvent then draws the four lanes and the time axis under them. LanesArea, XOf and
 * YOf turn seconds and counts into pixels. Horizontal places follow the widget's present width,
 * while each lane's top and height come from the series in pixels, so a new height takes effect in
 * the lanes only with a new series.
 */
#include "app/qt/MonitorChart.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cstddef>

#include "app/MonitorTemplate.h"
#include "qt/QtFonts.h"

namespace vorn {
namespace {

constexpr int TopMargin = 4;
constexpr int RightMargin = 10;
constexpr int LabelGap = 4;
// The widest count a label shows.
constexpr const char* WidestCount = "-2147483648";

// Connectors count from 1 and the lanes from 0. A connector of 0 wraps to a huge index, which at()
// answers with an exception.
const PlotLane& LaneOf(const PositionSeries& series, int connector) {
    return series.lanes.at(static_cast<std::size_t>(connector - 1));
}

}  // namespace

MonitorChart::MonitorChart(QWidget* parent)
    : QWidget(parent), m_font(QtFonts::Template(QStringLiteral("Arial"), 8)) {
    setAccessibleName(QStringLiteral("Position plot"));
    const QFontMetrics metrics(m_font);
    // Measured once for the font: if the widest count took 66 pixels, the labels would get 66 + 2
    // * 4 = 74.
    m_labelsWidth = metrics.horizontalAdvance(QString::fromLatin1(WidestCount)) + 2 * LabelGap;
    // The tick labels and the axis's title under them.
    m_timeHeight = 2 * metrics.height() + LabelGap;
}

QColor MonitorChart::LineColour(int connector) {
    static const std::array<QColor, 4> colours{QColor(0x20, 0x9f, 0xdf), QColor(0x5f, 0x9f, 0x28),
                                               QColor(0xe0, 0x80, 0x10), QColor(0x8a, 0x3f, 0xc0)};
    return colours.at(static_cast<std::size_t>(connector - 1));
}

// The plot's room after labels and margins: 400 pixels wide with 74 for labels leaves 400 - 74 -
// 10 = 316. The floor of 1 keeps both sizes positive in a widget smaller than its margins.
QRect MonitorChart::LanesArea() const {
    return {m_labelsWidth, TopMargin, std::max(width() - m_labelsWidth - RightMargin, 1),
            std::max(height() - TopMargin - m_timeHeight, 1)};
}

int MonitorChart::PointsAcross() const {
    return LanesArea().width();
}

int MonitorChart::PointsHigh() const {
    return LanesArea().height();
}

QRect MonitorChart::Lane(int connector) const {
    const PlotLane& lane = LaneOf(m_series, connector);
    if (!lane.shown) return {};
    const QRect area = LanesArea();
    return {area.left(), area.top() + lane.top, area.width(), lane.height};
}

// update() only queues the paint, so when several series arrive before it runs, just the newest is
// drawn.
void MonitorChart::Plot(const PositionSeries& series) {
    m_series = series;
    update();
}

// Maps time.low to the first pixel column and time.high to the last, hence the width less one.
// With low -10, high 0, left 74 and width 316, a time of -5 gives 74 + 0.5 * 315 = 231.5. The tiny
// minimum span avoids dividing by zero when both ends are equal.
double MonitorChart::XOf(double secondsBeforeEnd) const {
    const QRect area = LanesArea();
    const AxisTicks& time = m_series.time;
    const double span = std::max(time.high - time.low, 1e-9);
    return area.left() + (secondsBeforeEnd - time.low) / span * (area.width() - 1);
}

// Pixels grow downwards, so the place is taken up from the bottom: counts.low lands on the lane's
// bottom row and counts.high on its top row.
double MonitorChart::YOf(const PlotLane& lane, const QRect& where, double count) const {
    const AxisTicks& counts = lane.counts;
    const double span = std::max(counts.high - counts.low, 1e-9);
    return where.bottom() - (count - counts.low) / span * (where.height() - 1);
}

// Point times share the clock of the series' right end; subtracting it gives the axis's seconds, 0
// at that end and negative before it. The y means something only while the connector is shown.
QPointF MonitorChart::Place(int connector, const PlotPoint& point) const {
    return {XOf(point.seconds - m_series.right),
            YOf(LaneOf(m_series, connector), Lane(connector), point.count)};
}

void MonitorChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setFont(m_font);
    for (int connector = 1; connector <= 4; ++connector) PaintLane(painter, connector);
    PaintTimeAxis(painter);
}

void MonitorChart::PaintLane(QPainter& painter, int connector) const {
    const PlotLane& lane = LaneOf(m_series, connector);
    if (!lane.shown) return;
    const QRect where = Lane(connector);
    const QFontMetrics metrics(m_font);
    const QPen grid(QColor(0xe4, 0xe4, 0xe4));
    painter.setPen(grid);
    for (const double t : m_series.time.at) {
        const int x = static_cast<int>(XOf(t));
        painter.drawLine(x, where.top(), x, where.bottom());
    }
    // Ticks and labels are paired by index, so there must be a label for each tick. The pen is set
    // twice per turn because the line and its label differ in colour.
    for (std::size_t i = 0; i < lane.counts.at.size(); ++i) {
        const int y = static_cast<int>(YOf(lane, where, lane.counts.at[i]));
        painter.setPen(grid);
        painter.drawLine(where.left(), y, where.right(), y);
        painter.setPen(Qt::darkGray);
        painter.drawText(
            QRect(0, y - metrics.height() / 2, m_labelsWidth - LabelGap, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(lane.counts.labels[i]));
    }
    painter.setPen(Qt::gray);
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's size; the
    // adjustment keeps the frame inside the lane.
    painter.drawRect(where.adjusted(0, 0, -1, -1));

    const QColor colour = LineColour(connector);
    painter.setPen(colour);
    painter.drawText(where.adjusted(LabelGap, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("CN%1").arg(connector));
    const auto& line = m_series.lines.at(static_cast<std::size_t>(connector - 1));
    QPolygonF points;
    points.reserve(static_cast<qsizetype>(line.size()));
    for (const PlotPoint& p : line) points.append(Place(connector, p));
    // The clip keeps points beyond the axis ranges out of the labels and the neighbouring lanes;
    // restore() lifts it before the next lane is painted.
    painter.save();
    painter.setClipRect(where);
    // A cosmetic one-pixel pen is drawn without stroking the path: a fraction of the cost.
    QPen pen(colour, 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawPolyline(points);
    painter.restore();
}

void MonitorChart::PaintTimeAxis(QPainter& painter) const {
    const QRect area = LanesArea();
    const QFontMetrics metrics(m_font);
    const int labelsTop = area.bottom() + LabelGap / 2;
    painter.setPen(Qt::darkGray);
    for (std::size_t i = 0; i < m_series.time.at.size(); ++i) {
        const QString label = QString::fromStdString(m_series.time.labels[i]);
        const int x = static_cast<int>(XOf(m_series.time.at[i]));
        const int w = metrics.horizontalAdvance(label);
        painter.drawText(QRect(x - w / 2 - 1, labelsTop, w + 2, metrics.height()), Qt::AlignCenter,
                         label);
    }
    painter.drawText(
        QRect(area.left(), labelsTop + metrics.height(), area.width(), metrics.height()),
        Qt::AlignCenter, QString::fromUtf8(monitor_template::TimeAxisTitle));
}

}  // namespace vorn
