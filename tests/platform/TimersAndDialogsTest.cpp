/*
 * Exercises the Qt timers and dialogs on a real event loop. Ticks, posted messages and the
 * scripted answers to message boxes are delivered while that loop runs, whether through Spin, a
 * nested QEventLoop or a modal box. The tests run on real time, so tick counts are checked against
 * loose bounds and not exact numbers.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtTimers.h"

namespace vorn {
namespace {

// Runs the event loop for about ms milliseconds.
void Spin(int ms) {
    // Each pass handles pending events for up to 5 ms and returns early when there are none, so
    // the wait can overrun, above all when a handler is slow.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(QtTimersTest, StartingARunningTimerRestartsItWithTheNewPeriod) {
    QtTimers timers;
    int ticks = 0;
    timers.setTickHandler([&](int id) {
        EXPECT_EQ(id, 500);
        ++ticks;
    });
    // A period of 10 s cannot tick within the 150 ms spin, so the ticks counted below show that
    // the second start replaced it.
    timers.start(500, 10000);
    timers.start(500, 20);
    EXPECT_TRUE(timers.isRunning(500));
    EXPECT_EQ(timers.period(500), 20);
    Spin(150);
    // About 7 ticks fit into 150 ms at 20 ms each; asking for 2 leaves room for a slow machine.
    EXPECT_GE(ticks, 2);
    timers.stop(500);
    timers.stop(42);  // never started: nothing happens
    EXPECT_FALSE(timers.isRunning(500));
    EXPECT_FALSE(timers.isRunning(42));
    const int stopped = ticks;
    // Three old periods pass here, enough for a timer that was still running to show itself.
    Spin(60);
    EXPECT_EQ(ticks, stopped);
}

TEST(QtTimersTest, TicksDoNotPileUpWhileTheThreadIsBusy) {
    QtTimers timers;
    int ticks = 0;
    timers.setTickHandler([&](int) {
        // The first tick keeps the thread busy for ten periods.
        if (++ticks == 1) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    // The limit of 6 below is the busy tick, four periods for the 40 ms spin and one overdue tick.
    // Ten periods go by during the sleep, so delivering each missed one would exceed it.
    timers.start(0, 10);
    Spin(40);
    ASSERT_GE(ticks, 1);
    // After the busy tick, the overdue period is delivered once, then the rhythm resumes.
    EXPECT_LE(ticks, 1 + 4 + 1);
}

TEST(QtTimersTest, AModalLoopOpenedFromATickKeepsThatTimerTicking) {
    QtTimers timers;
    int ticks = 0;
    int ticksInsideLoop = 0;
    bool inside = false;
    timers.setTickHandler([&](int) {
        ++ticks;
        // Ticks delivered by the inner loop enter this same handler. They are counted and return
        // at once; otherwise each would open a further loop inside the last.
        if (inside) {
            ++ticksInsideLoop;
            return;
        }
        inside = true;
        QEventLoop loop;  // what a message box runs
        // Armed before exec(), which blocks until quit. With the loop as its context object, the
        // shot cannot reach a loop that is already destroyed.
        QTimer::singleShot(120, &loop, &QEventLoop::quit);
        loop.exec();
        inside = false;
    });
    timers.start(50, 20);
    Spin(200);
    // The inner loop lasts 120 ms, room for about 6 ticks of 20 ms, of which 3 are required.
    EXPECT_GE(ticksInsideLoop, 3);
}

TEST(QtDialogsTest, ToolFiltersBecomeQtNameFilters) {
    const std::pair<const char*, const char*> table[] = {
        {"CompTable (*.dat) | *.dat|", "CompTable (*.dat)"},
        {"Config file (*.dat)|*.dat|", "Config file (*.dat)"},
        {"Comp file|*.comp;*.csv|All files (*.*)|*.*||",
         "Comp file (*.comp *.csv);;All files (*.*)"},
        {"RTL (*.txt)|*.rtl|", "RTL (*.rtl)"},
    };
    // The patterns come from the part after the bar, not from the caption: "RTL (*.txt)|*.rtl|"
    // becomes "RTL (*.rtl)". Semicolons between patterns turn into blanks, and filters are joined
    // with two semicolons.
    for (const auto& [tool, qt] : table) {
        EXPECT_EQ(QtDialogs::NameFilters(tool).toStdString(), qt) << tool;
    }
}

// The box is modal: answer it from the event loop once it is up.
void AnswerNextBox(std::function<void(QMessageBox&)> answer) {
    // Call this before opening the box, since messageBox blocks until it is answered. The answer
    // is moved into the lambda because this function returns long before the shot fires.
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
    // The texts are copied out while the box is up, and the checks follow once messageBox has
    // returned.
    AnswerNextBox([&](QMessageBox& box) {
        title = box.windowTitle();
        // A named std::function, because the lambda has to call itself to walk down the accessible
        // children.
        text = box.text();
        // What a screen reader finds in the box: its texts and its buttons.
        const std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* a) {
            if (!a) return;
            spoken << a->text(QAccessible::Name);
            for (int i = 0; i < a->childCount(); ++i) collect(a->child(i));
        };
        collect(QAccessible::queryAccessibleInterface(&box));
        // The click closes the box and lets the blocked messageBox call return with No.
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
    timers.setTickHandler([&](int) { ++ticks; });
    timers.start(0, 10);
    // Queued before the box opens, since the call below returns only after this click.
    QTimer::singleShot(150, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->button(QMessageBox::Ok)->click();
        }
    });
    dialogs.messageBox("Load Complete!!", BoxButtons::Ok);
    // The box stays up for about 150 ms, room for some 15 ticks; 5 are enough to show that the
    // modal loop keeps timers alive.
    EXPECT_GE(ticks, 5);
}

TEST(QtDialogsTest, PostedMessagesRunAfterTheCurrentHandlerInOrder) {
    QtDialogs dialogs;
    std::vector<int> ran;
    dialogs.post([&] { ran.push_back(1); });
    dialogs.post([&] { ran.push_back(2); });
    // Posting must not run anything on the spot; both wait until events are processed.
    EXPECT_TRUE(ran.empty());
    QApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace vorn
