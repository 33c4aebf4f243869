#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "SimProcess.h"

namespace vorn::bench {

// vorn-sim as the soak drives it: the faults switched through its control file (written, then
// SIGHUP), the cable pulled and plugged by SIGUSR1 without waiting, and its memory dumped at
// quiet moments. The sim's log is read on from where the last look stopped, one line at a time,
// and only counted, so a run of an hour keeps neither the log nor its parse in memory.
class SoakBenchSim {
  public:
    using Memory = std::array<std::uint8_t, 4096>;  // parameter memory, then table memory

    // The unit the sim is when started without options: its type and versions.
    static constexpr int kUnitType = 1;
    static constexpr int kOsVersion = 0x241105;
    static constexpr int kIpVersion = 0x230901;

    // What the log has told so far.
    struct Counts {
        std::uint64_t strayBytes = 0;
        std::uint64_t lostBytes = 0;
        std::uint64_t silences = 0;
        std::uint64_t withheldFinals = 0;
        std::uint64_t pulls = 0;
        std::uint64_t plugs = 0;
        std::uint64_t controlsTaken = 0;
        std::uint64_t controlsRefused = 0;
        std::uint64_t framesReceived = 0;
        std::uint64_t framesSent = 0;
        std::uint64_t violations = 0;
        std::uint64_t violationsInOneRead = 0;      // gap 0: the byte came with the one before
        std::optional<std::int64_t> shortestGapUs;  // of the others
    };

    // folder holds the control file and the dumps; simPath is the vorn-sim to run.
    SoakBenchSim(const std::string& folder, const std::string& simPath);

    test::SimProcess& Process() { return m_sim; }

    // The faults in the control file's words (empty: none); taken once the log notes them.
    bool SetFaults(const std::string& faults);
    const std::string& Faults() const { return m_faults; }
    // Asks for a dump of both memories; TakeDump() has it once the sim wrote it.
    bool RequestDump();
    std::optional<Memory> TakeDump();
    // SIGUSR1: pulls a plugged cable, plugs a pulled one. Plugged() follows the log.
    bool ToggleCable();
    bool Plugged() const { return m_plugged; }

    // Reads what the log gained since the last call.
    void ReadLog();
    const Counts& Seen() const { return m_counts; }
    // The control last taken, in the words the sim noted it with ("none" for no fault).
    const std::string& TakenFaults() const { return m_taken; }

  private:
    bool WriteControl(const std::string& text);
    void Count(const std::string& line);

    std::string m_controlPath;
    std::string m_dumpPath;
    test::SimProcess m_sim;
    std::string m_faults;
    std::string m_taken = "none";
    bool m_plugged = true;
    std::uint64_t m_logOffset = 0;
    std::string m_partialLine;
    Counts m_counts;
};

}  // namespace vorn::bench
