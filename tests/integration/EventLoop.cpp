/*
 * Turns a local QEventLoop that a repeating 5 ms timer ends once the condition holds, or a
 * single-shot timer at the deadline.
 */
#include "EventLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace vorn {

void EventLoop::EnsureApplication() {
    // Static because QCoreApplication refers to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "integration_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
}

bool EventLoop::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
    EnsureApplication();
    if (done()) return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    // Coarse, so the check does not crowd the port's precise pacer timer.
    check.start(5);
    QTimer::singleShot(deadline, &loop, &QEventLoop::quit);
    loop.exec();
    // Asked again, so a condition met right at the deadline still counts.
    return done();
}

void EventLoop::RunFor(std::chrono::milliseconds period) {
    RunUntil([] { return false; }, period);
}

}  // namespace vorn
