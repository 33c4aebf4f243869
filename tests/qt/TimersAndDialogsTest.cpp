#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "EventLoop.h"
#include "qt/QtDialogs.h"
#include "qt/QtTimers.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;
using test::EventLoop;
using test::kPatience;
using Clock = std::chrono::steady_clock;

TEST(QtTimersTest, StartingARunningTimerRestartsItWithTheNewPeriod) {
    QtTimers timers;
    int ticks = 0;
    timers.setTickHandler([&](int id) {
        EXPECT_EQ(id, 500);
        ++ticks;
    });
    // An hour first: only the restart with 20 ms can tick within the test's patience.
    timers.start(500, 3'600'000);
    timers.start(500, 20);
    EXPECT_TRUE(timers.isRunning(500));
    EXPECT_EQ(timers.period(500), 20);
    ASSERT_TRUE(EventLoop::RunUntil([&] { return ticks >= 2; }, kPatience));
    timers.stop(500);
    timers.stop(42);  // never started: nothing happens
    EXPECT_FALSE(timers.isRunning(500));
    EXPECT_FALSE(timers.isRunning(42));
    const int stopped = ticks;
    EventLoop::RunFor(60ms);
    EXPECT_EQ(ticks, stopped);
}

TEST(QtTimersTest, TicksDoNotPileUpWhileTheThreadIsBusy) {
    constexpr auto kPeriod = 50ms;
    QtTimers timers;
    std::vector<Clock::time_point> delivered;
    Clock::time_point busyEnded;
    timers.setTickHandler([&](int) {
        delivered.push_back(Clock::now());
        // The first tick keeps the thread busy for ten periods.
        if (delivered.size() == 1) {
            std::this_thread::sleep_for(10 * kPeriod);
            busyEnded = Clock::now();
        }
    });
    timers.start(0, static_cast<int>(kPeriod.count()));
    ASSERT_TRUE(EventLoop::RunUntil([&] { return delivered.size() >= 4; }, kPatience));
    timers.stop(0);

    // The ten periods that fell due meanwhile come as one tick; the next waits for the timer to
    // fall due again, a period later. A busy machine can only deliver ticks later, never
    // earlier, so within half a period of the busy tick's end at most that one caught-up tick
    // may come, however loaded the machine is; ticks that piled up would come there together.
    const auto caughtUp = std::count_if(delivered.begin() + 1, delivered.end(),
                                        [&](auto at) { return at - busyEnded < kPeriod / 2; });
    EXPECT_LE(caughtUp, 1);
}

TEST(QtTimersTest, AModalLoopOpenedFromATickKeepsThatTimerTicking) {
    QtTimers timers;
    int ticksInsideLoop = 0;
    bool opened = false;
    bool inside = false;
    bool tickedInside = false;
    timers.setTickHandler([&](int) {
        if (inside) {
            ++ticksInsideLoop;
            return;
        }
        if (opened) return;
        opened = inside = true;
        // What a message box runs, until the timer has ticked inside it three times.
        tickedInside = EventLoop::RunUntil([&] { return ticksInsideLoop >= 3; }, kPatience);
        inside = false;
    });
    timers.start(50, 20);
    ASSERT_TRUE(EventLoop::RunUntil([&] { return opened && !inside; }, 2 * kPatience));
    EXPECT_TRUE(tickedInside) << ticksInsideLoop << " ticks inside the loop";
}

TEST(QtTimersTest, TimersDueTogetherTickInOneWakeAndATickTakenInsideABoxReplacesTheWaiting) {
    constexpr int First = 0;
    constexpr int Second = 1;
    QtTimers timers;
    // Started back to back, two timers of one period share every tick, unless a 10 ms mark fell
    // between the two starts.
    for (int attempt = 0; attempt < 3; ++attempt) {
        timers.start(First, 20);
        timers.start(Second, 20);
        if (timers.nextTick(First) == timers.nextTick(Second)) break;
    }
    ASSERT_EQ(timers.nextTick(First), timers.nextTick(Second));

    // A turn of the event loop is counted each time it is about to wait again.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    int turn = 0;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &timers, [&] { ++turn; });
    std::vector<std::pair<int, int>> afterTheBox;  // (timer, turn)
    bool inside = false;
    bool boxDone = false;
    int secondInside = 0;
    bool justLeftTheBox = false;
    int staleTicks = 0;
    timers.setTickHandler([&](int id) {
        if (id == Second) {
            if (justLeftTheBox) ++staleTicks;
            if (inside) ++secondInside;
        }
        if (boxDone && !justLeftTheBox) afterTheBox.emplace_back(id, turn);
        if (id != First || boxDone || inside) return;
        // The first timer's first tick opens a box, before the second's tick of the same wake.
        inside = true;
        EventLoop::RunUntil([&] { return secondInside >= 3; }, kPatience);
        inside = false;
        boxDone = true;
        // Until the loop turns again, only that waiting tick could come; the ones taken inside
        // the box stood for it.
        justLeftTheBox = true;
        QObject::connect(
            dispatcher, &QAbstractEventDispatcher::aboutToBlock, &timers,
            [&] { justLeftTheBox = false; }, Qt::SingleShotConnection);
    });
    ASSERT_TRUE(EventLoop::RunUntil([&] { return afterTheBox.size() >= 6; }, 2 * kPatience));
    EXPECT_GE(secondInside, 3);
    EXPECT_EQ(staleTicks, 0);
    // Each wake-up hands the first timer's tick, then the second's, in the same turn.
    for (std::size_t i = 0; i + 1 < afterTheBox.size(); i += 2) {
        EXPECT_EQ(afterTheBox[i].first, First);
        EXPECT_EQ(afterTheBox[i + 1].first, Second);
        EXPECT_EQ(afterTheBox[i].second, afterTheBox[i + 1].second);
    }
}

// The box is modal: answer it from the event loop once it is up.
void AnswerNextBox(std::function<void(QMessageBox&)> answer) {
    QTimer::singleShot(50, [answer = std::move(answer)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        answer(*box);
    });
}

TEST(QtDialogsTest, MessageBoxesShowTheToolsTextAndReturnTheAnswer) {
    QtDialogs dialogs;
    QString title;
    QString text;
    QStringList spoken;
    AnswerNextBox([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        // What a screen reader finds in the box: its texts and its buttons.
        const std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* a) {
            if (!a) return;
            spoken << a->text(QAccessible::Name);
            for (int i = 0; i < a->childCount(); ++i) collect(a->child(i));
        };
        collect(QAccessible::queryAccessibleInterface(&box));
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(dialogs.messageBox("진행하시겠습니까?", BoxButtons::YesNo), BoxAnswer::No);
    EXPECT_EQ(title, QStringLiteral("VORN"));
    EXPECT_EQ(text, QStringLiteral("진행하시겠습니까?"));
    EXPECT_TRUE(spoken.contains(QStringLiteral("진행하시겠습니까?")))
        << spoken.join('|').toStdString();
    EXPECT_TRUE(spoken.contains(QStringLiteral("Yes"))) << spoken.join('|').toStdString();

    AnswerNextBox([](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); });
    EXPECT_EQ(dialogs.messageBox("Download?", BoxButtons::OkCancel), BoxAnswer::Cancel);
    AnswerNextBox([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    EXPECT_EQ(dialogs.messageBox("Clear counts?", BoxButtons::YesNo), BoxAnswer::Yes);
}

TEST(QtDialogsTest, TimersTickWhileABoxIsOpen) {
    QtDialogs dialogs;
    QtTimers timers;
    int ticks = 0;
    // The box closes once the timer has ticked five times while it was open, or when the test
    // runs out of patience.
    timers.setTickHandler([&](int) {
        if (++ticks < 5) return;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->button(QMessageBox::Ok)->click();
        }
    });
    timers.start(0, 10);
    QTimer::singleShot(kPatience, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->button(QMessageBox::Ok)->click();
        }
    });
    dialogs.messageBox("Load Complete!!", BoxButtons::Ok);
    EXPECT_GE(ticks, 5);
}

TEST(QtDialogsTest, PostedMessagesRunAfterTheCurrentHandlerInOrder) {
    QtDialogs dialogs;
    std::vector<int> ran;
    dialogs.post([&] { ran.push_back(1); });
    dialogs.post([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    QApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace vorn
