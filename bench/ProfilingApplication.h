#pragma once

#include <QApplication>
#include <chrono>
#include <string>
#include <vector>

namespace vorn::bench {

// A QApplication that times every event delivery on the window thread, so a long gap between
// event-loop turns can be traced to the receiver and event that took it. Deliveries during
// which a nested event loop went idle (a message box or dialog waiting for its answer) are not
// counted: their length is the operator's, not the handler's.
class ProfilingApplication : public QApplication {
  public:
    struct Delivery {
        double ms = 0;
        std::string receiver;  // class name, with the object name when it has one
        int eventType = 0;
        int depth = 0;  // 0 for a delivery straight from the outermost loop
    };

    ProfilingApplication(int& argc, char** argv);

    // Deliveries are recorded only between Begin and End.
    void BeginRecording();
    // The longest deliveries recorded since BeginRecording, longest first.
    std::vector<Delivery> EndRecording(std::size_t keep);

    // Milliseconds spent painting (expose, update requests, paint events) since the start,
    // counted once however deeply the painting nests.
    double PaintMs() const { return m_paintMs; }

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    struct Open {
        std::chrono::steady_clock::time_point begin;
        bool waited = false;
    };

    bool TimedNotify(QObject* receiver, QEvent* event);

    bool m_recording = false;
    bool m_painting = false;
    double m_paintMs = 0;
    std::vector<Open> m_open;
    std::vector<Delivery> m_deliveries;
};

}  // namespace vorn::bench
