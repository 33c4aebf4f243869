#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "EventLog.h"
#include "PacedWriter.h"
#include "PtyLink.h"
#include "SimOptions.h"
#include "SimUnit.h"

namespace vorn::sim {

// One run of vorn-sim: the cable, the unit behind it and the writer, driven by a poll loop
// until SIGINT or SIGTERM.
class SimSession {
  public:
    explicit SimSession(const SimOptions& options);

    // Returns the exit status.
    int Run();

  private:
    std::int64_t NowUs() const;
    bool Plug();
    void Pull();
    void Receive(std::int64_t nowUs);
    bool HandleSignals();
    // SIGHUP: the faults (and a dump) from the --control file.
    void TakeControl();
    void Dump(const std::string& path);
    void Finish();

    SimOptions m_options;
    EventLog m_log;
    SimUnit m_unit;
    PtyLink m_link;
    PacedWriter m_writer;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::optional<std::int64_t> m_hangupAtUs;
    std::optional<std::int64_t> m_replugAtUs;
};

}  // namespace vorn::sim
