#include "qt/QtWakes.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace vorn {

namespace {

class Wakes {
  public:
    Wakes() {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { OnTimer(); });
    }

    void Register(QtWakes::Client& client, QtWakes::Order order) {
        m_clients.push_back({&client, order, ++m_serials});
        // The port before the others; among equals, the order of registering.
        std::stable_sort(m_clients.begin(), m_clients.end(),
                         [](const Entry& a, const Entry& b) { return a.order < b.order; });
        Arm();
    }
    void Unregister(QtWakes::Client& client) {
        std::erase_if(m_clients, [&](const Entry& e) { return e.client == &client; });
        Arm();
    }
    bool Unused() const { return m_clients.empty() && m_serving == 0; }

    // Rounded up, so the thread is never woken before the deadline. A timer already armed for
    // the same deadline is left alone: the port's gathering mostly ends with a tick, and arming
    // again costs Qt a timer unregistered and registered.
    void Arm() {
        std::optional<QtWakes::TimePoint> next;
        for (const Entry& e : m_clients) {
            const auto wake = e.client->NextWake();
            if (wake && (!next || *wake < *next)) next = wake;
        }
        if (!next) {
            m_timer.stop();
            return;
        }
        if (m_timer.isActive() && next == m_armedFor) return;
        m_armedFor = next;
        const auto wait =
            std::chrono::ceil<std::chrono::milliseconds>(*next - TickSchedule::Clock::now());
        m_timer.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
    }

  private:
    struct Entry {
        QtWakes::Client* client;
        QtWakes::Order order;
        std::uint64_t serial;
    };
    void OnTimer();

    QTimer m_timer;
    std::optional<QtWakes::TimePoint> m_armedFor;
    std::vector<Entry> m_clients;
    std::uint64_t m_serials = 0;
    int m_serving = 0;
};

thread_local std::unique_ptr<Wakes> t_wakes;

void Wakes::OnTimer() {
    ++m_serving;
    const auto now = TickSchedule::Clock::now();
    std::vector<Entry> due;
    for (const Entry& e : m_clients) {
        const auto wake = e.client->NextWake();
        if (!wake || *wake > now) continue;
        e.client->TakeDue(now);
        due.push_back(e);
    }
    Arm();
    for (const Entry& e : due) {
        const bool present = std::any_of(m_clients.begin(), m_clients.end(), [&](const Entry& c) {
            return c.client == e.client && c.serial == e.serial;
        });
        if (present) e.client->ServeTaken();
    }
    // Should the last client have gone while it was served, the stopped timer stays until the
    // next client registers or the thread ends: it must not go from inside its own timeout.
    --m_serving;
}

}  // namespace

void QtWakes::Register(Client& client, Order order) {
    if (!t_wakes) t_wakes = std::make_unique<Wakes>();
    t_wakes->Register(client, order);
}

void QtWakes::Unregister(Client& client) {
    if (!t_wakes) return;
    t_wakes->Unregister(client);
    if (t_wakes->Unused()) t_wakes.reset();
}

void QtWakes::Rearm() {
    if (t_wakes) t_wakes->Arm();
}

}  // namespace vorn
