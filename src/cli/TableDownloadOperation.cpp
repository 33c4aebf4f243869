/*
 * Builds a compensation table of signed byte entries, or takes the all-zero one for a clear, and
 * sends it to the unit in two block writes. Begin refuses unsuitable units, builds the table and,
 * unless it is a dry run, asks the question; OnAnswer writes the requested files and sends the
 * first half; OnFrame sends the second half once the first is reported done. m_entries carries the
 * table between these steps, and m_kind tells which half a progress report belongs to. Helpers
 * that return false or nothing have already finished the unit, so their callers just return.
 */
#include "cli/TableDownloadOperation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "comp/CompTexts.h"
#include "comp/LaserConversion.h"
#include "comp/OpenTable.h"
#include "comp/PointFile.h"
#include "comp/PointFileCheck.h"
#include "comp/TableBuild.h"
#include "comp/TableMemoryFile.h"
#include "comp/TableReport.h"
#include "config/ChannelModelOps.h"
#include "config/StatusTexts.h"
#include "files/ConfigurationTexts.h"
#include "protocol/Frames.h"

namespace vorn::cli {
namespace {

std::string Text(std::string_view text) {
    return std::string(text);
}

std::vector<std::uint8_t> BytesOf(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Where a build left -128..127, for the refusal.
std::string OverflowText(const BuildOverflow& overflow, const BuildSettings& settings) {
    // A negative index means that side did not overflow and is left out: positive 12 and negative
    // -1 name only entry 12 of the positive side.
    std::string text = " (";
    if (overflow.positive >= 0)
        text += "entry " + std::to_string(overflow.positive) + " of the positive side, ";
    if (overflow.negative >= 0)
        text += "entry " + std::to_string(overflow.negative) + " of the negative side, ";
    return text + "a step outside -128..127 at " + std::to_string(settings.resolution) +
           " nm per count)";
}

}  // namespace

// For a table built from a file this needs m_source, so it is called only after Build has set it;
// a clear gives, say, "CN1 table cleared".
std::string TableDownloadOperation::What(const UnitContext& unit) const {
    const std::string table = "CN" + std::to_string(unit.Options().connector) + " table";
    return m_clear ? table + " cleared" : table + " from " + m_source;
}

void TableDownloadOperation::Begin(UnitContext& unit) {
    const ChannelModel& model = unit.Model();
    const int connector = unit.Options().connector;
    if (!model.tablesAvailable()) {
        unit.Finish({ExitCode::Refused, "Compensation table: this unit has none (unit type " +
                                            std::to_string(model.unitTypeCode) + ")"});
        return;
    }
    if (connector == 2 && model.resolutionPresentation()) {
        unit.Finish({ExitCode::Refused, "Compensation table: CN2 of a resolution unit has none"});
        return;
    }
    // A clear skips Build and leaves m_entries as it was initialised, all zero.
    if (!m_clear && !Build(unit)) return;
    if (unit.Options().dryRun) {
        // A dry run writes the files without asking, since the unit is not changed; a file that
        // cannot be written still ends it with NotWritten, not Success.
        if (!WriteFiles(unit)) return;
        UnitResult result;
        result.text = What(unit) + ": nothing sent (--dry-run)";
        result.json.Add("connector", connector).Add("sent", false);
        if (!m_clear) result.json.Add("file", m_source);
        unit.Finish(std::move(result));
        return;
    }
    unit.Ask(Text(comp_text::Proceed));
}

// Picks --resolution for a resolution unit and --scale-pitch for the others. Only the wrong option
// on its own is refused; when both are given the one that does not fit is ignored, and when
// neither is, the figure comes from the model.
std::optional<std::string> TableDownloadOperation::PitchFieldText(UnitContext& unit) {
    const CliOptions& options = unit.Options();
    const ChannelModel& model = unit.Model();
    const bool resolutionUnit = model.resolutionPresentation();
    const std::optional<std::string>& given =
        resolutionUnit ? options.resolution : options.scalePitch;
    const std::optional<std::string>& other =
        resolutionUnit ? options.scalePitch : options.resolution;
    if (!given && other) {
        unit.Finish({ExitCode::Refused,
                     resolutionUnit
                         ? "a resolution unit (unit type " + std::to_string(model.unitTypeCode) +
                               "): give --resolution NM, not --scale-pitch"
                         : "a scale pitch unit (unit type " + std::to_string(model.unitTypeCode) +
                               "): give --scale-pitch UM, not --resolution"});
        return std::nullopt;
    }
    // What the field shows after the unit identity, unless the operator typed another figure.
    return given.value_or(vorn::PitchFieldText(model));
}

bool TableDownloadOperation::Build(UnitContext& unit) {
    const CliOptions& options = unit.Options();
    ChannelModel& model = unit.Model();
    const std::optional<std::string> field = PitchFieldText(unit);
    if (!field) return false;
    // Must come before BuildSettingsFor, which takes the model: a figure typed by the operator
    // reaches the table's settings through it.
    RecomputeResolution(model, *field);

    m_source = UnitFileName(options.file, unit.Device());
    const IFiles::ReadResult read = unit.Files().read(m_source, MaxTableFileBytes);
    if (!read.ok) {
        unit.Finish({ExitCode::Refused, read.error});
        return false;
    }
    // A file cut at MaxTableFileBytes is refused whole, since its first part could still read as a
    // valid but incomplete table.
    if (read.truncated) {
        unit.Finish({ExitCode::Refused, Text(comp_text::FileTooLarge) + " " + m_source});
        return false;
    }
    const std::string text(read.bytes.begin(), read.bytes.end());
    const BuildSettings settings = BuildSettingsFor(model, options.connector);
    int points = 0;
    if (options.source == TableSource::Calibration) {
        // The conversion takes its copies from the connector it was opened for.
        model.selectedConnector = options.connector;
        const std::string_view missing = MissingTargets(ReadCalibrationFile(text, {}));
        if (!missing.empty()) {
            unit.Finish({ExitCode::Refused, Text(missing) + " " + m_source});
            return false;
        }
        WorkingTable table;
        LaserConversion conversion;
        // Conversion can fail in two ways: refusal holds a text when the file is not accepted,
        // while built is false when the table could not be built, and then the overflow is found
        // in the table's origin.
        const LaserConversion::Outcome outcome =
            conversion.Convert(m_source, text, options.offset, TakeConversionCopies(model), table);
        if (!outcome.refusal.empty()) {
            unit.Finish({ExitCode::Refused, outcome.refusal + " " + m_source});
            return false;
        }
        if (!outcome.built) {
            unit.Finish({ExitCode::Refused, Text(comp_text::ConversionFailed) + " " + m_source +
                                                OverflowText(table.origin.overflow, settings)});
            return false;
        }
        m_entries = table.entries;
        points = table.points.count;
    } else {
        const PointFileRead file = ReadPointFile(text, 0, 0);
        if (!file.refusal.empty()) {
            unit.Finish({ExitCode::Refused, file.refusal + " " + m_source});
            return false;
        }
        // A table report or any other file given by mistake would wipe the unit's table.
        if (const std::string_view missing = MissingPoints(file); !missing.empty()) {
            unit.Finish({ExitCode::Refused, Text(missing) + " " + m_source});
            return false;
        }
        // BuildFileTable writes straight into m_entries, so after a failure they must not be used;
        // finishing the unit here sees to that.
        BuildOverflow overflow;
        if (!BuildFileTable(file.points, m_entries, settings, &overflow)) {
            unit.Finish({ExitCode::Refused, Text(comp_text::BuildFailed) + " " + m_source +
                                                OverflowText(overflow, settings)});
            return false;
        }
        points = file.points.count;
    }

    // Entries 0, -3, 5 and 0 would be summed up as "-3..5, 2 not zero".
    const auto [lowest, highest] = std::minmax_element(m_entries.begin(), m_entries.end());
    const auto nonZero = std::count_if(m_entries.begin(), m_entries.end(),
                                       [](std::int8_t entry) { return entry != 0; });
    UnitEvent event{"table", {}, Json::Object()};
    event.text = What(unit) + ": " + std::to_string(points) + " points, " +
                 std::to_string(settings.resolution) + " nm per count, factor " +
                 std::to_string(settings.factor) + ", distance " +
                 std::to_string(settings.distance) + "; entries " + std::to_string(*lowest) + ".." +
                 std::to_string(*highest) + ", " + std::to_string(nonZero) + " not zero";
    event.json.Add("connector", options.connector)
        .Add("file", m_source)
        .Add("points", points)
        .Add("resolution", settings.resolution)
        .Add("factor", settings.factor)
        .Add("distance", settings.distance)
        .Add("lowest", static_cast<int>(*lowest))
        .Add("highest", static_cast<int>(*highest))
        .Add("nonZero", static_cast<int>(nonZero));
    unit.Emit(std::move(event));
    return true;
}

// The report goes first and the memory file second; if the second fails the first stays on disk,
// but the unit is finished with NotWritten before any block is sent. With neither option given it
// does nothing and returns true.
bool TableDownloadOperation::WriteFiles(UnitContext& unit) {
    const CliOptions& options = unit.Options();
    if (options.reportFile) {
        const std::string path = UnitFileName(*options.reportFile, unit.Device());
        const IFiles::WriteResult written =
            unit.Files().write(path, BytesOf(WriteTableReport(m_entries)));
        if (!written.ok) {
            unit.Finish({ExitCode::NotWritten,
                         Text(comp_text::TableReportNotSaved) + "\n" + written.error});
            return false;
        }
    }
    if (options.memFile) {
        const std::string path = UnitFileName(*options.memFile, unit.Device());
        const TableMemory memory = *TableMemoryFor(m_entries, options.connector);
        const IFiles::WriteResult written = unit.Files().write(path, WriteTableMemoryFile(memory));
        if (!written.ok) {
            unit.Finish({ExitCode::NotWritten,
                         Text(comp_text::TableMemoryNotSaved) + "\n" + written.error});
            return false;
        }
    }
    return true;
}

void TableDownloadOperation::OnAnswer(UnitContext& unit, bool yes) {
    if (!yes) {
        unit.Finish({ExitCode::Declined, "not downloaded: the question was not answered Yes"});
        return;
    }
    // The report is written before the first block, as the window writes it.
    if (!WriteFiles(unit)) return;
    // Set before SendHalf, which dereferences m_download, and kept for the second half.
    m_download = TableDownload::Start(m_entries, unit.Options().connector);
    SendHalf(unit, TableHalf::First);
}

// Sends one half and records in m_kind what its final report is to lead to: FirstTableHalf leads
// to the second half, LastBlock to the end. If the second half cannot be queued, the unit ends
// with TransferFailed although the first half has already been sent.
void TableDownloadOperation::SendHalf(UnitContext& unit, TableHalf half) {
    const bool first = half == TableHalf::First;
    if (!unit.Queue(cmd::BlockWrite, m_download->Half(half))) {
        unit.Finish({ExitCode::TransferFailed, Text(config_text::NotQueued)});
        return;
    }
    m_kind = first ? TransferKind::FirstTableHalf : TransferKind::LastBlock;
    // Each half gets its own progress, counted from zero, and its own wait, which replaces that of
    // the half before.
    unit.ShowProgress(first ? "table, first half" : "table, second half",
                      1 + BlockWritePayloadLength);
    unit.Await(TransferTimeout::Awaited::ProgressReports, ExitCode::TransferFailed,
               Text(comp_text::TransferTimedOut));
}

void TableDownloadOperation::OnFrame(UnitContext& unit, std::uint8_t code,
                                     std::span<const std::uint8_t> payload) {
    // Frames that are not progress reports come back as Nothing. In a full run the final report of
    // the first half gives SendSecondHalf, m_kind becomes LastBlock, and the next final report
    // gives FinishTransfer.
    switch (unit.FollowProgress(m_kind, code, payload)) {
        case ProgressStep::SendSecondHalf:
            SendHalf(unit, TableHalf::Second);
            return;
        case ProgressStep::FinishTransfer: {
            UnitResult result;
            result.text = Text(comp_text::DownloadComplete) + " " + What(unit);
            result.json.Add("connector", unit.Options().connector).Add("sent", true);
            if (!m_clear) result.json.Add("file", m_source);
            unit.Finish(std::move(result));
            return;
        }
        // A count has already restarted the wait and moved the progress inside FollowProgress.
        case ProgressStep::ShowCount:
        case ProgressStep::Nothing:
            return;
    }
}

}  // namespace vorn::cli
