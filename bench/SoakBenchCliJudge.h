#pragma once

#include <QJsonObject>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SoakBenchSim.h"

// How the soak judges a vorn-cli run on its sim: which failure codes the faults of that moment
// explain, and which of the values the run reported the unit does not hold.
namespace vorn::bench {

// The operations of the soak's vorn-cli loop, in its order.
enum class CliOperation {
    Identify,
    ReadRegister,
    WriteRegister,
    SaveConfig,
    CompareConfig,
    DownloadConfig,
    ReadTable,
    DownloadTable,
    ClearCounts,
    WatchCounts,
};
inline constexpr std::size_t kCliOperations = 10;
// watch-counts --count
inline constexpr int kWatchedReports = 3;

// The command's name, as vorn-cli takes it.
const char* CliOperationName(CliOperation operation);
// A download: its failure in the middle is "transfer failed".
bool IsTransfer(CliOperation operation);

// What the sim did from the end of the run before to the end of this one (its line may still
// hold what the run before left).
struct CliFaults {
    bool stray = false;     // a stray byte sent
    bool lost = false;      // a response's last byte lost
    bool silent = false;    // the sim silent, from the request until it took the end of it
    bool pulled = false;    // the cable out, from the pull's request until the plug was logged
    bool withheld = false;  // a final progress report withheld
    std::string Describe() const;
};

// Whether the faults explain the failure code: no device (3) by a pulled cable; no answer (4)
// by a silence, a pulled cable or a lost byte; transfer failed (6, downloads only) by a withheld
// final report, a silence, a pulled cable or a lost byte. Stray bytes explain nothing (the tool
// drops a byte that is no response code), nor does anything explain the other codes.
bool Explains(CliOperation operation, int exit, const CliFaults& faults);
// The rules above, for the bench's figures.
const char* ExplanationRules();

// One run as the bench started it and as it ended.
struct CliRunRecord {
    CliOperation operation = CliOperation::Identify;
    std::uint16_t address = 0;       // read-register, write-register
    std::uint32_t value = 0;         // write-register
    int exit = -1;                   // -1: killed, or ended by a signal
    std::vector<QJsonObject> lines;  // stdout, an object a line
    std::size_t otherLines = 0;      // stdout lines that were no JSON object
    // What the run wrote or was given: the configuration saved, the table memory read, or the
    // configuration compared or downloaded; the table memory download-table built (--mem).
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> builtTable;
};

// The run did what it was asked: exit 0, or compare-config's 1 for a file that differs (as diff
// does), its result line saying so.
bool Succeeded(const CliRunRecord& run);

// Every value the run reported that the unit does not hold, in "what: reported/unit" items;
// empty when all hold. The counts move, so of a position report only the on flags are judged.
// A failed run is judged by the events it printed before it ended.
std::vector<std::string> WrongValues(const CliRunRecord& run, const SoakBenchSim::Memory& unit);

}  // namespace vorn::bench
