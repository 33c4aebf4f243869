/*
 * Drives the sim process through one control file and two signals, and learns what it did by
 * reading its log. SetFaults() and RequestDump() both rewrite the whole control file and then send
 * SIGHUP; ToggleCable() sends SIGUSR1 alone. A true result only says that the signal was sent: the
 * effect shows later, in the counts and in Plugged() after a ReadLog(), or in a full dump file for
 * TakeDump(). ReadLog() therefore has to be called repeatedly, and it carries its file offset and
 * an unfinished line from one call to the next.
 */
#include "SoakBenchSim.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "sim/SimLogFormat.h"

namespace vorn::bench {

namespace {

namespace logfile = sim::logfile;

constexpr std::size_t kReadChunk = 1 << 16;

bool StartsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

}  // namespace

// The control path is a member declared before m_sim, so it is already built when the process
// arguments use it.
SoakBenchSim::SoakBenchSim(const std::string& folder, const std::string& simPath)
    : m_controlPath(folder + "/sim-control"),
      m_dumpPath(folder + "/sim-memory.bin"),
      m_sim({"--control", m_controlPath}, simPath) {}

// The inner block closes the file before the signal goes out, so the sim finds the full text when
// it reacts. A failed flush sends no signal.
bool SoakBenchSim::WriteControl(const std::string& text) {
    {
        std::ofstream file(m_controlPath, std::ios::trunc);
        file << text;
        if (!file.flush()) return false;
    }
    return m_sim.Pid() > 0 && ::kill(m_sim.Pid(), SIGHUP) == 0;
}

bool SoakBenchSim::SetFaults(const std::string& faults) {
    m_faults = faults;
    return WriteControl(faults + "\n");
}

// An old dump is removed first, or TakeDump() could return it as the new one. The faults are
// written again because the control file is replaced as a whole.
bool SoakBenchSim::RequestDump() {
    std::error_code ignored;
    std::filesystem::remove(m_dumpPath, ignored);
    return WriteControl(m_faults + "\ndump " + m_dumpPath + "\n");
}

std::optional<SoakBenchSim::Memory> SoakBenchSim::TakeDump() {
    std::ifstream file(m_dumpPath, std::ios::binary);
    if (!file) return std::nullopt;
    Memory memory{};
    file.read(reinterpret_cast<char*>(memory.data()), static_cast<std::streamsize>(memory.size()));
    // A dump shorter than 4096 bytes counts as still being written: the file stays, and a later
    // call can try again.
    if (file.gcount() != static_cast<std::streamsize>(memory.size())) return std::nullopt;
    file.close();
    std::error_code ignored;
    std::filesystem::remove(m_dumpPath, ignored);
    return memory;
}

bool SoakBenchSim::ToggleCable() {
    return m_sim.Pid() > 0 && ::kill(m_sim.Pid(), SIGUSR1) == 0;
}

void SoakBenchSim::ReadLog() {
    std::ifstream file(m_sim.LogPath(), std::ios::binary);
    if (!file) return;
    file.seekg(static_cast<std::streamoff>(m_logOffset));
    std::string chunk(kReadChunk, '\0');
    for (;;) {
        file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(file.gcount());
        if (got == 0) break;
        // The offset moves by all bytes read, including those of an unfinished line, since these
        // are kept in m_partialLine.
        m_logOffset += got;
        std::string_view rest(chunk.data(), got);
        // Lines end in '\n'; the last one may still be being written.
        for (auto end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            m_partialLine.append(rest.substr(0, end));
            Count(m_partialLine);
            m_partialLine.clear();
            rest.remove_prefix(end + 1);
        }
        m_partialLine.append(rest);
        // A short read means the end was reached: 150000 new bytes come as 65536, 65536 and 18928,
        // and the third read ends the loop.
        if (got < chunk.size()) break;
    }
}

void SoakBenchSim::Count(const std::string& line) {
    // "<ms> KIND rest"
    const auto kindAt = line.find(' ');
    if (kindAt == std::string::npos) return;
    std::string_view kind(line);
    kind.remove_prefix(kindAt + 1);
    const auto restAt = kind.find(' ');
    const std::string_view rest =
        restAt == std::string_view::npos ? std::string_view{} : kind.substr(restAt + 1);
    kind = kind.substr(0, restAt);
    if (kind == logfile::kReceived) {
        ++m_counts.framesReceived;
    } else if (kind == logfile::kSent) {
        ++m_counts.framesSent;
    } else if (kind == logfile::kViolation) {
        ++m_counts.violations;
        // "gap_us=<n> byte=<hex>"
        const std::string gapField = std::string(logfile::kGapUs) + "=";
        if (StartsWith(rest, gapField)) {
            // atoll() stops at the blank, so "gap_us=850 byte=3f" gives 850.
            const long long gap = std::atoll(std::string(rest.substr(gapField.size())).c_str());
            if (gap == 0) {
                ++m_counts.violationsInOneRead;
            } else if (!m_counts.shortestGapUs || gap < *m_counts.shortestGapUs) {
                m_counts.shortestGapUs = gap;
            }
        }
    } else if (kind == logfile::kCable) {
        m_plugged = rest == logfile::kPlugged;
        ++(m_plugged ? m_counts.plugs : m_counts.pulls);
    } else if (kind == logfile::kFault) {
        if (StartsWith(rest, logfile::kStrayNote)) {
            ++m_counts.strayBytes;
        } else if (StartsWith(rest, logfile::kLostNote)) {
            ++m_counts.lostBytes;
        } else if (StartsWith(rest, logfile::kSilentNote)) {
            ++m_counts.silences;
        } else if (StartsWith(rest, logfile::kWithheldNote)) {
            ++m_counts.withheldFinals;
        } else if (StartsWith(rest, logfile::kControlNote)) {
            ++m_counts.controlsTaken;
            std::string_view taken = rest.substr(logfile::kControlNote.size());
            if (StartsWith(taken, " ")) taken.remove_prefix(1);
            m_taken = std::string(taken);
        }
    } else if (kind == logfile::kClient && StartsWith(rest, "control ")) {
        ++m_counts.controlsRefused;
    }
}

}  // namespace vorn::bench
