#include "ProfilingApplication.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <algorithm>

namespace vorn::bench {

ProfilingApplication::ProfilingApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // A loop about to block is idle: every delivery it runs inside has waited.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     this, [this] {
                         for (Open& open : m_open) open.waited = true;
                     });
}

void ProfilingApplication::BeginRecording() {
    m_deliveries.clear();
    m_recording = true;
}

std::vector<ProfilingApplication::Delivery> ProfilingApplication::EndRecording(std::size_t keep) {
    m_recording = false;
    std::sort(m_deliveries.begin(), m_deliveries.end(),
              [](const Delivery& a, const Delivery& b) { return a.ms > b.ms; });
    if (m_deliveries.size() > keep) m_deliveries.resize(keep);
    return std::move(m_deliveries);
}

namespace {

bool IsPainting(QEvent::Type type) {
    return type == QEvent::Expose || type == QEvent::UpdateRequest || type == QEvent::Paint ||
           type == QEvent::UpdateLater;
}

}  // namespace

bool ProfilingApplication::notify(QObject* receiver, QEvent* event) {
    if (m_painting || !IsPainting(event->type())) return TimedNotify(receiver, event);
    m_painting = true;
    const auto begin = std::chrono::steady_clock::now();
    const bool handled = TimedNotify(receiver, event);
    m_paintMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    m_painting = false;
    return handled;
}

bool ProfilingApplication::TimedNotify(QObject* receiver, QEvent* event) {
    if (!m_recording) return QApplication::notify(receiver, event);
    const int depth = static_cast<int>(m_open.size());
    const int type = static_cast<int>(event->type());
    // The receiver may be gone once the event is delivered (a deferred delete, a closed dialog);
    // its class name lives in the static meta-object.
    const char* className = receiver->metaObject()->className();
    const QString objectName = receiver->objectName();

    m_open.push_back({std::chrono::steady_clock::now(), false});
    const bool handled = QApplication::notify(receiver, event);
    const Open open = m_open.back();
    m_open.pop_back();
    if (!open.waited && m_recording) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - open.begin)
                .count();
        // Only what could matter against a goal in milliseconds; keeps the list short.
        if (ms >= 1.0) {
            std::string name = className;
            if (!objectName.isEmpty()) name += " " + objectName.toStdString();
            m_deliveries.push_back({ms, std::move(name), type, depth});
        }
    }
    return handled;
}

}  // namespace vorn::bench
