/*
 * Decides whether a finished vorn-cli run succeeded, whether the faults around it account for a
 * failure, and whether the values it reported agree with the unit's memory dump. Succeeded and
 * Explains look at the exit code, the result line and the fault flags; WrongValues picks the
 * comparison by operation and returns one text per disagreement, as reported/unit. The functions
 * keep no state, so a verdict depends on the record, the faults and the dump passed in. The dump
 * must have been taken after the run and before the next one, or a later write would look like a
 * wrong value.
 */
#include "SoakBenchCliJudge.h"

#include <QJsonArray>
#include <QJsonValue>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <optional>
#include <span>

#include "config/InterpolationTable.h"
#include "protocol/ImageDecoder.h"
#include "wire/Codes.h"
#include "wire/LittleEndian.h"

namespace vorn::bench {

namespace {

using Memory = SoakBenchSim::Memory;

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

// The dump begins at addr::ConnectorFlags, so a register's offset is its distance from there.
// Nothing is range-checked: the address must not lie below that start, and four bytes must follow
// it within the dump.
std::uint32_t Word(const Memory& unit, std::uint16_t address) {
    const std::size_t at = static_cast<std::size_t>(address - addr::ConnectorFlags);
    return le::Read32(std::span<const std::uint8_t, 4>(unit.data() + at, 4));
}

// Gives nothing for a missing field, a value that is not a string, an empty text or one with
// anything after the digits: "8200" gives 0x8200, while "82g0" stops at the g and is refused.
// Callers report a missing value as "none" and do not take it for zero.
std::optional<std::uint32_t> HexField(const QJsonObject& object, const char* name) {
    const QJsonValue value = object.value(QLatin1String(name));
    if (!value.isString()) return std::nullopt;
    const std::string text = value.toString().toStdString();
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text.c_str(), &end, 16);
    if (text.empty() || *end != '\0') return std::nullopt;
    return static_cast<std::uint32_t>(parsed);
}

std::string Text(const QJsonObject& object, const char* name) {
    return object.value(QLatin1String(name)).toString().toStdString();
}

bool IsEvent(const QJsonObject& object, const char* event) {
    return object.value(QLatin1String("event")).toString() == QLatin1String(event);
}

// The configuration's bytes the unit holds: its parameter block, but for the OS version it
// keeps for itself over a download.
bool SameBlock(std::span<const std::uint8_t> file, const Memory& unit) {
    // A shorter file cannot hold the block and counts as different. Bytes after the block, such as
    // the type byte at the end of a saved file, are not looked at.
    if (file.size() < static_cast<std::size_t>(ParameterBlockSize)) return false;
    const std::size_t os = static_cast<std::size_t>(addr::OsVersion - addr::ConnectorFlags);
    for (std::size_t i = 0; i < static_cast<std::size_t>(ParameterBlockSize); ++i) {
        if (i >= os && i < os + 4) continue;
        if (file[i] != unit[i]) return false;
    }
    return true;
}

// The first offset at which two byte runs differ, for the note.
std::string FirstDifference(std::span<const std::uint8_t> reported,
                            std::span<const std::uint8_t> unit, const char* what) {
    // The sizes must be equal before std::mismatch and std::inner_product run, since both read the
    // second range as far as the first one goes.
    if (reported.size() != unit.size())
        return std::string(what) + " size " + std::to_string(reported.size()) + "/" +
               std::to_string(unit.size());
    const auto differs = std::mismatch(reported.begin(), reported.end(), unit.begin());
    const auto at = static_cast<std::size_t>(differs.first - reported.begin());
    if (at == reported.size()) return std::string(what) + " the same";
    // Counts the differing positions by adding up not_equal_to. For 01 02 03 against 01 05 04 the
    // text says byte 1, 02/05, 2 bytes differ.
    const auto count = std::inner_product(reported.begin(), reported.end(), unit.begin(),
                                          std::size_t{0}, std::plus<>(), std::not_equal_to<>());
    char text[96];
    std::snprintf(text, sizeof text, "%s byte %zu %02x/%02x (%zu bytes differ)", what, at,
                  reported[at], unit[at], count);
    return text;
}

// The table memory lies behind the memory image in the same dump. The span points into the dump
// and must not outlive it.
std::span<const std::uint8_t> TableMemoryOf(const Memory& unit) {
    return std::span<const std::uint8_t>(unit.data() + MemoryImageSize, TableMemorySize);
}

// A position report's on flags against the connector bytes' on bits.
void CheckOnFlags(const QJsonObject& object, const Memory& unit, std::vector<std::string>& wrong) {
    const QJsonArray on = object.value(QLatin1String("on")).toArray();
    std::string reported;
    std::string held;
    // The first four bytes of the dump belong to CN1 to CN4, and bit 0 is the flag: 01 00 03 80
    // reads as "1010". A missing or short array fills up with zeros for the text but still fails
    // on its size, even when all four connectors are off.
    for (std::size_t k = 0; k < 4; ++k) {
        reported +=
            k < static_cast<std::size_t>(on.size()) && on[static_cast<int>(k)].toBool() ? '1' : '0';
        held += (unit[k] & 0x01) != 0 ? '1' : '0';
    }
    if (on.size() != 4 || reported != held)
        wrong.push_back("on flags CN1..CN4 " + reported + "/" + held);
}

void CheckRegister(const QJsonObject& result, std::uint16_t address, const Memory& unit,
                   std::vector<std::string>& wrong) {
    const std::optional<std::uint32_t> value = HexField(result, "hex");
    const std::uint32_t held = Word(unit, address);
    // A value that is missing or cannot be parsed is a wrong value as well, written as none.
    if (!value || *value != held)
        wrong.push_back("register " + Text(result, "address") + " " +
                        (value ? Hex(*value) : std::string("none")) + "/" + Hex(held));
}

// Checks the reported identity partly against the sim's constants and partly against the dump. A
// missing field fails too: the type then reads as -1, the tables as false and the texts as empty.
void CheckIdentity(const QJsonObject& result, const Memory& unit, std::vector<std::string>& wrong) {
    const auto expect = [&](const char* name, const std::string& held) {
        const std::string reported = Text(result, name);
        if (reported != held) wrong.push_back(std::string(name) + " " + reported + "/" + held);
    };
    if (result.value(QLatin1String("unitType")).toInt(-1) != SoakBenchSim::kUnitType)
        wrong.push_back("unit type " +
                        std::to_string(result.value(QLatin1String("unitType")).toInt(-1)) + "/" +
                        std::to_string(SoakBenchSim::kUnitType));
    expect("presentation", "scale pitch");
    if (!result.value(QLatin1String("tables")).toBool()) wrong.emplace_back("tables false/true");
    expect("os", VersionDigits(SoakBenchSim::kOsVersion));
    expect("ip", VersionDigits(SoakBenchSim::kIpVersion));
    // The unit identity carries the unit configuration's interpolation and minimum edge bits.
    const std::uint32_t configuration = Word(unit, addr::UnitConfiguration);
    // Bits 0 to 2 select the interpolation and bits 3 to 5 the minimum edge, the latter passed on
    // unshifted: 0x2a gives code 2 and 0x28. An interpolation code without an item is expected as
    // "code" and its number.
    const int code = static_cast<int>(configuration & 7);
    const int item = InterpolationItemForCode(code);
    expect("interpolation", item < 0 ? "code " + std::to_string(code)
                                     : InterpolationItems[static_cast<std::size_t>(item)]);
    expect("minimumEdge", MinimumEdgeItems[static_cast<std::size_t>(
                              MinimumEdgeItemForCode(static_cast<int>(configuration & 0x38)))]);
}

}  // namespace

// These words are the first argument of the command line as well as the name in notes, so changing
// one changes what is run.
const char* CliOperationName(CliOperation operation) {
    switch (operation) {
        case CliOperation::Identify:
            return "identify";
        case CliOperation::ReadRegister:
            return "read-register";
        case CliOperation::WriteRegister:
            return "write-register";
        case CliOperation::SaveConfig:
            return "save-config";
        case CliOperation::CompareConfig:
            return "compare-config";
        case CliOperation::DownloadConfig:
            return "download-config";
        case CliOperation::ReadTable:
            return "read-table";
        case CliOperation::DownloadTable:
            return "download-table";
        case CliOperation::ClearCounts:
            return "clear-counts";
        case CliOperation::WatchCounts:
            return "watch-counts";
    }
    return "?";
}

bool IsTransfer(CliOperation operation) {
    return operation == CliOperation::DownloadConfig || operation == CliOperation::DownloadTable;
}

// Joins the flags that are set in a fixed order, for example "stray bytes, silence". The text is
// part of the keys of explainedBy, so the fixed order keeps equal sets of faults under one key.
std::string CliFaults::Describe() const {
    std::string words;
    const auto add = [&words](bool on, const char* word) {
        if (!on) return;
        if (!words.empty()) words += ", ";
        words += word;
    };
    add(stray, "stray bytes");
    add(lost, "lost bytes");
    add(silent, "silence");
    add(pulled, "pulled cable");
    add(withheld, "withheld final report");
    return words.empty() ? "no fault" : words;
}

// One fitting fault is enough. Exit 4 with a lost byte is explained, with stray bytes alone it is
// not, and exit 6 from an operation that is no download never is. ExplanationRules states the same
// rules in words and must be changed along with this function.
bool Explains(CliOperation operation, int exit, const CliFaults& faults) {
    switch (exit) {
        case 3:  // no device
            return faults.pulled;
        case 4:  // no answer
            return faults.silent || faults.pulled || faults.lost;
        case 6:  // transfer failed
            return IsTransfer(operation) &&
                   (faults.withheld || faults.silent || faults.pulled || faults.lost);
        default:
            return false;
    }
}

const char* ExplanationRules() {
    return "no device (3) by a pulled cable; no answer (4) by a silence, a pulled cable or a\n"
           "   lost byte; transfer failed (6, downloads only) by a withheld final report, a "
           "silence,\n"
           "   a pulled cable or a lost byte, each from the end of the run before to the end of "
           "this\n"
           "   one; stray bytes explain nothing, and nothing explains another code";
}

// Exit 1 from a comparison can be a proper answer: the file and the unit differ. It counts as a
// success when the first result line has ok true and the status "differs"; without a result line
// it stays a failure.
bool Succeeded(const CliRunRecord& run) {
    if (run.exit == 0) return true;
    if (run.operation != CliOperation::CompareConfig || run.exit != 1) return false;
    for (const QJsonObject& line : run.lines) {
        if (IsEvent(line, "result")) {
            return line.value(QLatin1String("ok")).toBool() &&
                   line.value(QLatin1String("status")).toString() == QLatin1String("differs");
        }
    }
    return false;
}

// Reports of counts are checked even when the run failed later, since what it had already reported
// must still be right. Everything after that needs a success. The result pointer refers into
// run.lines, which stays unchanged here, and the last result line is the one used.
std::vector<std::string> WrongValues(const CliRunRecord& run, const Memory& unit) {
    std::vector<std::string> wrong;
    const QJsonObject* result = nullptr;
    int counts = 0;
    for (const QJsonObject& line : run.lines) {
        if (IsEvent(line, "result")) {
            result = &line;
        } else if (IsEvent(line, "counts")) {
            ++counts;
            CheckOnFlags(line, unit, wrong);
        }
    }
    if (!Succeeded(run)) return wrong;
    // With no result there is nothing to compare, and a line that is not JSON makes the output
    // unfit for a reader of --json, so either one ends the check with a single finding.
    if (!result || run.otherLines != 0) {
        wrong.emplace_back(result ? "lines that are no JSON" : "no result line");
        return wrong;
    }
    switch (run.operation) {
        case CliOperation::Identify:
            CheckIdentity(*result, unit, wrong);
            break;
        case CliOperation::ReadRegister:
            CheckRegister(*result, run.address, unit, wrong);
            break;
        case CliOperation::WriteRegister: {
            CheckRegister(*result, run.address, unit, wrong);
            // Three values have to agree with the one asked for: the value read back, checked
            // above, the one under "written", and the word in the dump. A write that was reported
            // but did not reach the unit is caught by the last.
            const std::optional<std::uint32_t> written =
                HexField(result->value(QLatin1String("written")).toObject(), "hex");
            const std::uint32_t held = Word(unit, run.address);
            if (!written || *written != run.value || held != run.value)
                wrong.push_back("written " + (written ? Hex(*written) : std::string("none")) +
                                ", asked " + Hex(run.value) + ", unit " + Hex(held));
            break;
        }
        case CliOperation::SaveConfig:
            // A saved file is the parameter block followed by one type byte. The size is tested
            // first, so back() is not called on an empty file. The block is compared in full, with
            // the OS version, which SameBlock leaves out.
            if (run.file.size() != static_cast<std::size_t>(ParameterBlockSize) + 1 ||
                run.file.back() != SoakBenchSim::kUnitType) {
                wrong.push_back(
                    "saved file of " + std::to_string(run.file.size()) + " bytes, type byte " +
                    (run.file.empty() ? std::string("none") : std::to_string(run.file.back())));
            } else if (!std::equal(run.file.begin(), run.file.begin() + ParameterBlockSize,
                                   unit.begin())) {
                wrong.push_back(FirstDifference(
                    std::span<const std::uint8_t>(run.file).first(ParameterBlockSize),
                    std::span<const std::uint8_t>(unit.data(), ParameterBlockSize),
                    "saved configuration"));
            }
            break;
        case CliOperation::CompareConfig: {
            // The compare lists a change exactly when the file's block is not the unit's.
            const int changes = result->value(QLatin1String("changes")).toInt(-1);
            const bool differs = !SameBlock(run.file, unit);
            // A missing count reads as -1 and is wrong in either case. Two changes with differing
            // blocks agree; no changes with differing blocks do not.
            if (changes < 0 || (changes > 0) != differs)
                wrong.push_back("changes " + std::to_string(changes) + ", file and unit " +
                                (differs ? "differ" : "the same"));
            break;
        }
        case CliOperation::DownloadConfig:
            if (!SameBlock(run.file, unit)) {
                // Cut to the file's length, so a file shorter than the block is not read past its
                // end.
                const std::size_t size =
                    std::min(run.file.size(), static_cast<std::size_t>(ParameterBlockSize));
                wrong.push_back(FirstDifference(std::span<const std::uint8_t>(run.file).first(size),
                                                std::span<const std::uint8_t>(unit.data(), size),
                                                "downloaded configuration"));
            }
            break;
        case CliOperation::ReadTable:
            // A run that left no file is compared as zero bytes, so the note gives the size as 0
            // against the full table memory.
            if (!std::ranges::equal(run.file, TableMemoryOf(unit)))
                wrong.push_back(FirstDifference(run.file, TableMemoryOf(unit), "table memory"));
            break;
        case CliOperation::DownloadTable:
            // Compares the memory image that vorn-cli wrote through --mem with what the unit now
            // holds, so the check covers the transfer, not the building of the table from the
            // points.
            if (!std::ranges::equal(run.builtTable, TableMemoryOf(unit)))
                wrong.push_back(
                    FirstDifference(run.builtTable, TableMemoryOf(unit), "table memory sent"));
            break;
        case CliOperation::ClearCounts:
            CheckOnFlags(*result, unit, wrong);
            break;
        case CliOperation::WatchCounts:
            // The lines actually printed and the total stated in the result are checked
            // separately, so a report that was counted but not printed, or the reverse, is
            // noticed.
            if (counts != kWatchedReports ||
                result->value(QLatin1String("reports")).toInt(-1) != kWatchedReports)
                wrong.push_back("reports " +
                                std::to_string(result->value(QLatin1String("reports")).toInt(-1)) +
                                ", lines " + std::to_string(counts) + ", asked " +
                                std::to_string(kWatchedReports));
            break;
    }
    return wrong;
}

}  // namespace vorn::bench
