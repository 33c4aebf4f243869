#pragma once

#include <cstdint>
#include <string_view>

// The words of vorn-sim's --log file. The simulator writes its lines with them and the tests'
// parser reads them back with the same words, so the two cannot drift apart.
//
//   <ms> RX <frame bytes in hex> mingap_us=<n> first_us=<t> last_us=<t>
//   <ms> TX <code in hex> len=<payload bytes sent>
//   <ms> VIOLATION gap_us=<n> byte=<hex>
//   <ms> LATE gap_us=<n> before_us=<n> byte=<hex>
//   <ms> CABLE plugged|pulled
//   <ms> UNKNOWN byte=<hex>
//   <ms> CLIENT <text>          <ms> FAULT <text, beginning with one of the notes below>
//   TOTAL rx_bytes=<n> violations=<m> min_gap_us=<g> tx_frames=<k> late_reads=<l>   (at exit)
//
// <ms> is milliseconds since the simulator started. first_us and last_us are the microseconds
// since start at which the reads that delivered the frame's first and last byte returned.
// A LATE byte came less than 10 ms after the one before, right after a gap (before_us) that made
// up for it: a late read, not a violation (PacingMeter). The TOTAL line has no time.
// A figure that was never measured is written as -1.
namespace vorn::sim::logfile {

inline constexpr std::string_view kReceived = "RX";
inline constexpr std::string_view kSent = "TX";
inline constexpr std::string_view kViolation = "VIOLATION";
inline constexpr std::string_view kLateRead = "LATE";
inline constexpr std::string_view kCable = "CABLE";
inline constexpr std::string_view kUnknown = "UNKNOWN";
inline constexpr std::string_view kClient = "CLIENT";
inline constexpr std::string_view kFault = "FAULT";
inline constexpr std::string_view kTotal = "TOTAL";

// How the FAULT lines begin, one for each fault injected, and for a control taken.
inline constexpr std::string_view kStrayNote = "stray byte";
inline constexpr std::string_view kLostNote = "last byte of";
inline constexpr std::string_view kSilentNote = "silent: no more answers";
inline constexpr std::string_view kWithheldNote = "final progress report withheld";
inline constexpr std::string_view kControlNote = "control:";

inline constexpr std::string_view kPlugged = "plugged";
inline constexpr std::string_view kPulled = "pulled";

inline constexpr std::string_view kMinGapUs = "mingap_us";
inline constexpr std::string_view kFirstUs = "first_us";
inline constexpr std::string_view kLastUs = "last_us";
inline constexpr std::string_view kLength = "len";
inline constexpr std::string_view kGapUs = "gap_us";
inline constexpr std::string_view kBeforeUs = "before_us";
inline constexpr std::string_view kByte = "byte";

inline constexpr std::string_view kRxBytes = "rx_bytes";
inline constexpr std::string_view kViolations = "violations";
inline constexpr std::string_view kMinimumGapUs = "min_gap_us";
inline constexpr std::string_view kTxFrames = "tx_frames";
inline constexpr std::string_view kLateReads = "late_reads";

inline constexpr std::int64_t kNotMeasured = -1;

}  // namespace vorn::sim::logfile
