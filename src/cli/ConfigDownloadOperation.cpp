/*
 * Compares a configuration file with the settings in the unit's model and, when built for a
 * download, sends the file's block after a Yes. Begin reads and checks the file, emits the
 * differences, then either finishes with the compare's result or asks the question. OnAnswer
 * queues the frames, and OnFrame finishes the unit once the progress reports say that the transfer
 * is over. m_file and m_path are set in Begin and used by the later calls, so OnAnswer depends on
 * Begin having accepted the file.
 */
#include "cli/ConfigDownloadOperation.h"

#include <array>
#include <string>
#include <vector>

#include "comp/CompTexts.h"
#include "files/ConfigurationCompare.h"
#include "files/ConfigurationTexts.h"
#include "files/ParameterDownload.h"
#include "protocol/Frames.h"

namespace vorn::cli {
namespace {

// A string_view does not convert to std::string by itself, and the results and messages below are
// built as strings.
std::string Text(std::string_view text) {
    return std::string(text);
}

// The compare as the compare window lists it, and as JSON rows.
UnitEvent CompareEvent(const std::vector<SettingChange>& changes, bool download) {
    UnitEvent event{"compare", {}, Json::Object()};
    // With no changes the text is a single sentence, while the JSON still gets its "changes" key
    // with an empty array.
    if (changes.empty()) {
        event.text = Text(download ? config_text::DownloadChangesNothing
                                   : config_text::FileDiffersInNothing);
    } else {
        event.text = Text(download ? config_text::DownloadChanges : config_text::FileDiffers);
        const std::array<std::string, 4> heads{
            Text(config_text::ConnectorColumn), Text(config_text::SettingColumn),
            Text(config_text::CurrentColumn),
            Text(download ? config_text::DownloadedColumn : config_text::FileColumn)};
        for (const std::string& line : CompareLines(heads, changes)) event.text += "\n  " + line;
    }
    Json rows = Json::Array();
    for (const SettingChange& change : changes) {
        Json row = Json::Object();
        row.Add("connector", change.connector)
            .Add("setting", change.setting)
            .Add("current", change.current)
            .Add("new", change.next);
        rows.Push(std::move(row));
    }
    event.json.Add("changes", std::move(rows));
    return event;
}

}  // namespace

void ConfigDownloadOperation::Begin(UnitContext& unit) {
    ChannelModel& model = unit.Model();
    m_path = UnitFileName(unit.Options().file, unit.Device());
    // A configuration is the first 1025 bytes; whatever a longer file holds beyond is not read.
    const IFiles::ReadResult read =
        unit.Files().read(m_path, static_cast<std::size_t>(ConfigurationFileSize));
    if (!read.ok) {
        unit.Finish({ExitCode::Refused, read.error});
        return;
    }
    m_file = ReadConfigurationFile(read.bytes, model.unitTypeCode);
    switch (m_file.check) {
        case FileCheck::ShortFile:
            unit.Finish({ExitCode::Refused, Text(config_text::ShortFile) + " " + m_path});
            return;
        case FileCheck::OtherUnitType:
            // The unit type code is the byte right after the parameter block, so the message can
            // show the file's code beside the unit's.
            unit.Finish({ExitCode::Refused,
                         Text(config_text::OtherUnitType) + " " + m_path + ": unit type " +
                             std::to_string(read.bytes[ParameterBlockSize]) + ", the unit's " +
                             std::to_string(model.unitTypeCode)});
            return;
        case FileCheck::Accepted:
            break;
    }
    // Compared while the model still holds the unit's own settings; OnAnswer later overwrites them
    // with the file's.
    const std::vector<SettingChange> changes = CompareConfiguration(model, m_file.block);
    unit.Emit(CompareEvent(changes, m_download));
    if (!m_download) {
        UnitResult result;
        // A difference is the compare's answer, told by the exit status as diff tells it.
        result.code = changes.empty() ? ExitCode::Success : ExitCode::Differs;
        result.text = changes.empty()       ? "the file holds the unit's configuration"
                      : changes.size() == 1 ? "1 setting differs"
                                            : std::to_string(changes.size()) + " settings differ";
        result.json.Add("file", m_path).Add("changes", static_cast<int>(changes.size()));
        unit.Finish(std::move(result));
        return;
    }
    // Asked even when there are no changes: the event has then said so, and a Yes still sends the
    // whole block.
    unit.Ask(Text(config_text::ApplyQuestion));
}

void ConfigDownloadOperation::OnAnswer(UnitContext& unit, bool yes) {
    if (!yes) {
        unit.Finish({ExitCode::Declined, "not downloaded: the question was not answered Yes"});
        return;
    }
    ChannelModel& model = unit.Model();
    const ParameterDownload download = ParameterDownload::OfOpenedFile(m_file.block);
    // Room for the whole download is checked before the first frame is queued, so a refusal leaves
    // neither a part of it in the queue nor the model changed. Exactly enough room passes.
    if (static_cast<std::size_t>(unit.TransmitRoom()) < download.QueuedBytes()) {
        unit.Finish({ExitCode::TransferFailed, Text(config_text::NotQueued)});
        return;
    }
    // The tool's copy is what the unit holds once the download has landed.
    TakeConfiguration(model, m_file);
    for (std::size_t i = 0; i < download.size(); ++i)
        unit.Queue(download[i].code, download[i].payload);
    m_kind = TransferKind::LastBlock;
    unit.ShowProgress("parameters", static_cast<int>(download.QueuedBytes()));
    unit.Await(TransferTimeout::Awaited::ProgressReports, ExitCode::TransferFailed,
               Text(comp_text::TransferTimedOut));
}

void ConfigDownloadOperation::OnFrame(UnitContext& unit, std::uint8_t code,
                                      std::span<const std::uint8_t> payload) {
    // Every other frame, and every progress report before the finishing one, leaves the operation
    // waiting.
    if (unit.FollowProgress(m_kind, code, payload) != ProgressStep::FinishTransfer) return;
    UnitResult result;
    result.text = Text(comp_text::DownloadComplete) + " " + m_path;
    result.json.Add("file", m_path);
    unit.Finish(std::move(result));
}

}  // namespace vorn::cli
