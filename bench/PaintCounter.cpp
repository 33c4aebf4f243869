/*
 * Watches the events of the whole application through a filter on qApp and counts paints and
 * window updates under a readable name. Start() and Stop() bracket the span, and the lists are
 * sorted from the counts when asked for; a second Start() adds to the same counts.
 */
#include "PaintCounter.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace vorn::bench {

PaintCounter::PaintCounter(std::map<const QWidget*, std::string> names)
    : m_names(std::move(names)) {}

PaintCounter::~PaintCounter() {
    Stop();
}

void PaintCounter::Start() {
    if (m_installed) return;
    qApp->installEventFilter(this);
    m_installed = true;
}

void PaintCounter::Stop() {
    if (!m_installed) return;
    // The application object may be gone by the time the destructor gets here.
    if (qApp) qApp->removeEventFilter(this);
    m_installed = false;
}

// Returns false in every case, so that the counted events still reach their widgets.
bool PaintCounter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Paint && type != QEvent::UpdateRequest) return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget) return false;
    if (type == QEvent::Paint) {
        ++m_paints[NameOf(widget)];
    } else if (widget->isWindow()) {
        // Widgets that share a name share one count.
        ++m_flushes[NameOf(widget)];
    }
    return false;
}

std::string PaintCounter::NameOf(const QWidget* widget) const {
    const auto it = m_names.find(widget);
    if (it != m_names.end()) return it->second;
    std::string name = widget->metaObject()->className();
    if (!widget->objectName().isEmpty()) name += " " + widget->objectName().toStdString();
    return name;
}

std::vector<PaintCounter::Row> PaintCounter::Sorted(
    const std::map<std::string, std::size_t>& counts) {
    std::vector<Row> rows;
    for (const auto& [name, count] : counts) rows.push_back({name, count});
    // The map yields the names in order, and the stable sort keeps that order among equal counts.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.count > b.count; });
    return rows;
}

std::vector<PaintCounter::Row> PaintCounter::Paints() const {
    return Sorted(m_paints);
}

std::vector<PaintCounter::Row> PaintCounter::Flushes() const {
    return Sorted(m_flushes);
}

std::size_t PaintCounter::TotalPaints() const {
    std::size_t total = 0;
    for (const auto& [name, count] : m_paints) total += count;
    return total;
}

}  // namespace vorn::bench
