#include "app/ConfigurationCommands.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "app/CInSpecial.h"
#include "app/MainWindowIds.h"
#include "files/ConfigurationCompare.h"
#include "files/ConfigurationFile.h"
#include "files/ConfigurationOpen.h"
#include "files/ConfigurationTexts.h"

namespace vorn {
namespace {

using namespace main_ids;

std::string Text(std::string_view text) {
    return std::string(text);
}

}  // namespace

ConfigurationCommands::ConfigurationCommands(
    const bool& initialised, Session& session, ChannelModel& model, Transfer& transfer,
    TransferRhythm& rhythm, IDialogs& dialogs, IFiles& files, IWindowSystem& windows,
    ChannelPanel& panel, std::function<void(ParameterBlockView block)> loadBlock)
    : m_initialised(initialised),
      m_session(session),
      m_serial(session.Serial()),
      m_model(model),
      m_transfer(transfer),
      m_rhythm(rhythm),
      m_dialogs(dialogs),
      m_files(files),
      m_windows(windows),
      m_panel(panel),
      m_loadBlock(std::move(loadBlock)) {}

void ConfigurationCommands::Attach(IControls& controls, ITimers& timers) {
    m_controls = &controls;
    m_timers = &timers;
}

const std::array<ConfigurationCommands::Button, 3> ConfigurationCommands::kButtons{{
    {BtnSave, &ConfigurationCommands::OnSave},
    {BtnOpen, &ConfigurationCommands::OnOpen},
    {BtnCompareFile, &ConfigurationCommands::OnCompareWithFile},
}};

const ConfigurationCommands::Button* ConfigurationCommands::Find(int id) {
    const auto button = std::ranges::find(kButtons, id, &Button::id);
    return button == kButtons.end() ? nullptr : &*button;
}

bool ConfigurationCommands::Handles(int id) {
    return Find(id) != nullptr;
}

void ConfigurationCommands::OnCommand(int id) {
    if (const Button* button = Find(id)) (this->*button->run)();
}

bool ConfigurationCommands::ConnectedAndIdle() const {
    return m_session.CanStartTransfer(m_transfer.State().busy);
}

void ConfigurationCommands::OnSave() {
    // No unit is needed: the file carries the block and the type code as they stand.
    if (!m_initialised || m_transfer.State().busy) return;
    const std::optional<std::string> chosen =
        m_dialogs.saveFileName(Text(config_text::SaveFilter), "Save configuration");
    if (!chosen) return;
    const ConfigurationFileBytes file = SaveConfiguration(m_model);
    // Whole or not at all: a file that was there before stays as it was.
    const IFiles::WriteResult written = m_files.write(
        ConfigurationFileName(*chosen), std::vector<std::uint8_t>(file.begin(), file.end()));
    if (!written.ok) {
        m_dialogs.messageBox(Text(config_text::SaveFailed) + "\n" + written.error, BoxButtons::Ok);
    }
}

std::optional<IFiles::ReadResult> ConfigurationCommands::ReadChosenFile(const std::string& title) {
    const std::optional<std::string> path =
        m_dialogs.openFileName(Text(config_text::OpenFilter), title);
    if (!path) return std::nullopt;
    // A configuration is the first 1025 bytes; whatever a longer file holds beyond is not read.
    IFiles::ReadResult read = m_files.read(*path, static_cast<std::size_t>(ConfigurationFileSize));
    // A file that cannot be read stops without a message, as a cancelled dialog does.
    if (!read.ok) return std::nullopt;
    return read;
}

void ConfigurationCommands::OnOpen() {
    if (!m_initialised || !ConnectedAndIdle()) return;
    const std::optional<IFiles::ReadResult> read = ReadChosenFile("Open configuration");
    if (!read) return;

    const ParameterBlock block = m_model.parameterBlock;
    const std::uint8_t typeByteCell = m_model.typeByteCell;
    const ConfigurationOpen open = OpenConfiguration(read->bytes, m_model.unitTypeCode);
    if (open.step == ConfigurationOpen::Step::Refuse) {
        if (open.refusal) m_dialogs.messageBox(Text(*open.refusal), BoxButtons::Ok);
        return;
    }
    if (!Review(open.file.block, ComparePurpose::BeforeDownload)) return;
    if (m_dialogs.messageBox(Text(open.question), BoxButtons::YesNo) != BoxAnswer::Yes) return;
    const std::optional<ParameterDownload> download = TakeOpenedFile(m_model, open);
    if (!download) return;
    if (!CanStart(*download)) {
        // Nothing goes to the unit, so the tool's copy stays the unit's.
        m_model.parameterBlock = block;
        m_model.typeByteCell = typeByteCell;
        return;
    }
    StartParameterDownload(*download);
}

void ConfigurationCommands::OnCompareWithFile() {
    if (!m_initialised || m_transfer.State().busy) return;
    const std::optional<IFiles::ReadResult> read =
        ReadChosenFile("Compare with configuration file");
    if (!read) return;
    const OpenedConfiguration file = ReadConfigurationFile(read->bytes, m_model.unitTypeCode);
    switch (file.check) {
        case FileCheck::ShortFile:
            m_dialogs.messageBox(Text(config_text::ShortFile), BoxButtons::Ok);
            return;
        case FileCheck::OtherUnitType:
            m_dialogs.messageBox(Text(config_text::OtherUnitType), BoxButtons::Ok);
            return;
        case FileCheck::Accepted:
            break;
    }
    Review(file.block, ComparePurpose::FileOnly);
}

void ConfigurationCommands::OnSpecialSetting() {
    CInSpecial wizard(m_dialogs, m_controls->windowRect());
    const int result = m_windows.runModal(wizard, WindowTemplate::SpecialSetting);
    // Cancel, Esc, or a Next Step while no download can start: the model and the block stay as
    // they were when the wizard opened.
    if (result != CInSpecial::ResultNextStep || !ConnectedAndIdle()) return;
    ChannelModel preview = m_model;
    ApplySpecialSetting(preview, wizard.Result());
    if (!Review(preview.parameterBlock, ComparePurpose::BeforeDownload)) return;
    const bool starts = CanStart(ParameterDownload::OfSpecialSetting(preview.parameterBlock));
    const std::optional<ParameterDownload> download =
        TakeSpecialSetting(m_model, result, wizard.Result(), starts);
    if (download) StartParameterDownload(*download);
}

bool ConfigurationCommands::Review(ParameterBlockView block, ComparePurpose purpose) {
    CompareWindow compare(CompareConfiguration(m_model, block), purpose, m_controls->windowRect());
    return m_windows.runModal(compare, WindowTemplate::Compare) == CompareWindow::ResultGoOn;
}

bool ConfigurationCommands::CanStart(const ParameterDownload& download) {
    if (!ConnectedAndIdle()) return false;
    if (static_cast<std::size_t>(m_serial.TransmitRing().Room()) < download.QueuedBytes()) {
        m_dialogs.messageBox(Text(config_text::NotQueued), BoxButtons::Ok);
        return false;
    }
    return true;
}

void ConfigurationCommands::StartParameterDownload(const ParameterDownload& download) {
    // An opened file's write of register 0x8000 goes ahead of the download proper.
    const std::size_t last = download.size() - 1;
    for (std::size_t i = 0; i < last; ++i)
        m_serial.QueueCommand(download[i].code, download[i].payload);

    m_controls->setEnabled(CheckWindowRange, false);
    m_controls->setEnabled(CheckCompensation, false);
    m_controls->setShown(Progress, true);
    m_transfer.BeginBlockWrite(TransferKind::LastBlock, true);
    m_serial.QueueCommand(download[last].code, download[last].payload);
    // The monitor timer keeps running; the bar's position stays where it is until the first
    // slice goes out.
    m_rhythm.Enter(TransferRhythm::Monitor::KeepsRunning, ParameterBlockSize,
                   TransferRhythm::Bar::WhereItIs);
    // The wizard's download leaves the label's text as the last transfer left it.
    if (const std::optional<std::string_view> label = download.StatusLabelText()) {
        m_transfer.ShowLabel();
        m_controls->setText(StatusLabel, Text(*label));
        m_controls->setShown(StatusLabel, true);
    }
}

void ConfigurationCommands::ReloadAfterDownload() {
    m_rhythm.Enter(TransferRhythm::Monitor::Stops, ParameterBlockSize,
                   TransferRhythm::Bar::FromZero);
    // Nothing is read back from the unit: the block in memory is what it now holds.
    m_loadBlock(m_model.parameterBlock);
    m_panel.Refresh();
}

}  // namespace vorn
