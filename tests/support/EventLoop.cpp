/*
 * Runs a local Qt event loop that a repeating timer and a single-shot timeout can each end.
 */
#include "EventLoop.h"

#include <QEventLoop>
#include <QTimer>

namespace vorn::test {

namespace {
constexpr auto kLookEvery = std::chrono::milliseconds(10);
}  // namespace

bool EventLoop::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    if (done()) return true;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    look.start(kLookEvery);
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
    // Asked once more, so a condition met just as the timeout fires still counts as success.
    return done();
}

void EventLoop::RunFor(std::chrono::milliseconds period) {
    RunUntil([] { return false; }, period);
}

}  // namespace vorn::test
