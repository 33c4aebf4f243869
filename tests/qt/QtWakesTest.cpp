/*
 * Checks in which order, and in which turn of the event loop, QtWakes serves clients whose
 * deadlines coincide, and that a client may vanish while another is being served. Each Waiter
 * registers itself, takes a deadline through WakeAt() and appends its name and the current turn to
 * a list shared with the fixture. The fixture counts turns from the dispatcher's aboutToBlock
 * signal, so equal numbers mean the loop did not go to wait between two servings.
 */
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "EventLoop.h"
#include "qt/QtWakes.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;
using test::EventLoop;
using test::kPatience;

// A client with one deadline, which notes when it is served.
class Waiter : public QtWakes::Client {
  public:
    // The list and the turn counter are held by reference, so both must outlive the waiter; the
    // fixture owns them and the waiters are local to the test bodies.
    Waiter(std::string name, QtWakes::Order order, std::vector<std::pair<std::string, int>>& served,
           const int& turn)
        : m_name(std::move(name)), m_served(served), m_turn(turn) {
        QtWakes::Register(*this, order);
    }
    ~Waiter() override { QtWakes::Unregister(*this); }
    void WakeAt(QtWakes::TimePoint at) {
        // The deadline is stored before Rearm(), since NextWake() answers from it.
        m_due = at;
        QtWakes::Rearm();
    }
    std::function<void()> onServe;

  private:
    std::optional<QtWakes::TimePoint> NextWake() const override { return m_due; }
    void TakeDue(QtWakes::TimePoint now) override {
        // A deadline equal to now already counts as due. Clearing it makes each WakeAt() good for
        // one serving, and m_taken carries the claim over to ServeTaken().
        if (m_due && *m_due <= now) {
            m_due.reset();
            m_taken = true;
        }
    }
    void ServeTaken() override {
        if (!m_taken) return;
        // Cleared before onServe runs, so a nested call from the handler would not record the same
        // deadline twice.
        m_taken = false;
        m_served.emplace_back(m_name, m_turn);
        if (onServe) onServe();
    }

    std::string m_name;
    std::vector<std::pair<std::string, int>>& m_served;
    const int& m_turn;
    std::optional<QtWakes::TimePoint> m_due;
    bool m_taken = false;
};

class QtWakesTest : public testing::Test {
  protected:
    QtWakesTest() {
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, &m_context, [this] { ++turn; });
    }
    QtWakes::TimePoint SoonOnAMark() const {
        // The 30 ms lead leaves time to hand the same moment to several waiters before it arrives.
        return TickSchedule::MarkAtOrAfter(TickSchedule::Clock::now() + 30ms, 20ms);
    }

    QObject m_context;
    int turn = 0;
    std::vector<std::pair<std::string, int>> served;
};

TEST_F(QtWakesTest, WhatFallsDueTogetherIsServedInOneTurnThePortFirst) {
    // The port is registered second and given its deadline last, so neither order could put it
    // first by accident.
    Waiter window("window", QtWakes::Order::Others, served, turn);
    Waiter port("port", QtWakes::Order::Port, served, turn);
    Waiter monitor("monitor", QtWakes::Order::Others, served, turn);
    const auto at = SoonOnAMark();
    window.WakeAt(at);
    monitor.WakeAt(at);
    port.WakeAt(at);
    ASSERT_TRUE(EventLoop::RunUntil([&] { return served.size() == 3; }, kPatience));
    EXPECT_EQ(served[0].first, "port");
    EXPECT_EQ(served[1].first, "window");
    EXPECT_EQ(served[2].first, "monitor");
    // The counter only grows, so equal first and last turns cover the middle one too.
    EXPECT_EQ(served[0].second, served[2].second);
    EXPECT_GE(TickSchedule::Clock::now(), at);
}

TEST_F(QtWakesTest, AClientGoneWhileAnotherIsServedIsNotServedAndTheRestGoOn) {
    Waiter first("first", QtWakes::Order::Others, served, turn);
    auto second = std::make_unique<Waiter>("second", QtWakes::Order::Others, served, turn);
    Waiter third("third", QtWakes::Order::Others, served, turn);
    // The handler destroys the second waiter while the first is being served, with the second's
    // equal deadline already reached.
    first.onServe = [&] { second.reset(); };
    const auto at = SoonOnAMark();
    first.WakeAt(at);
    second->WakeAt(at);
    third.WakeAt(at);
    ASSERT_TRUE(EventLoop::RunUntil([&] { return served.size() == 2; }, kPatience));
    EXPECT_EQ(served[0].first, "first");
    EXPECT_EQ(served[1].first, "third");
    // And the thread's timer still wakes whoever asks next.
    third.WakeAt(SoonOnAMark());
    ASSERT_TRUE(EventLoop::RunUntil([&] { return served.size() == 3; }, kPatience));
    EXPECT_EQ(served[2].first, "third");
}

}  // namespace
}  // namespace vorn
