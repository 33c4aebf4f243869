#include "app/CExtDataOpen.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ConversionIds.h"
#include "app/ConversionTemplate.h"
#include "comp/CompTexts.h"
#include "comp/FileText.h"
#include "comp/OpenTable.h"
#include "comp/OutputName.h"
#include "comp/PointFile.h"
#include "wire/LeadingNumber.h"

namespace vorn {
namespace {

using namespace conversion_ids;

constexpr const char* kCalibrationFilter = "Configration (*.rtl) | *.rtl|";
constexpr const char* kDirectionQuestion = "측정 방향과 VORN의 신호 방향이 일치 합니까?";

void Show(IDialogs& dialogs, std::string_view text) {
    dialogs.messageBox(std::string(text), BoxButtons::Ok);
}

}  // namespace

CExtDataOpen::CExtDataOpen(IDialogs& dialogs, IFiles& files, WorkingTable& table,
                           const ChannelModel& model, std::function<bool()> requestDownload)
    : m_dialogs(dialogs),
      m_files(files),
      m_table(table),
      m_model(model),
      m_requestDownload(std::move(requestDownload)) {}

void CExtDataOpen::Attach(IControls& controls, ITimers&) {
    m_controls = &controls;
}

void CExtDataOpen::OnInitDialog() {
    m_controls->setText(EditOffset, "0");
    m_controls->setText(LabelFile, conversion_template::FileLabelInitial);
    m_latch = false;
}

void CExtDataOpen::OnCommand(int controlId) {
    switch (controlId) {
        case BtnGetCurrentCount:
            OnGetCurrentCount();
            break;
        case BtnOpenRtl:
            OnOpenRtl();
            break;
        case BtnMakeFile:
            OnMakeFile();
            break;
        case BtnDownload:
            OnDownload();
            break;
        // The window lives as long as the main window: closing it only hides it.
        case BtnClose:
        case kIdCancel:
            m_controls->showWindow(false);
            break;
        default:
            break;
    }
}

// Enter would end a dialog; this one only hides, by its button, Esc or the close box.
bool CExtDataOpen::PreTranslateKeyDown(Key key) {
    return key == Key::Enter;
}

void CExtDataOpen::ShowBeside(Rect mainWindow) {
    m_copies = TakeConversionCopies(m_model);
    const int right = mainWindow.left + mainWindow.width;
    m_controls->setWindowRect({right + conversion_template::OffsetFromRight,
                               mainWindow.top + conversion_template::OffsetY,
                               conversion_template::Width, conversion_template::Height});
    m_controls->showWindow(true);
}

void CExtDataOpen::OnGetCurrentCount() {
    const std::optional<std::int32_t> count = CurrentCount(m_model, m_copies);
    // CN3 and CN4 have no table, so their counts are no offset for one.
    if (!count) {
        Show(m_dialogs, comp_text::TableConnectorOnly);
        return;
    }
    m_controls->setText(EditOffset, std::to_string(*count));
}

void CExtDataOpen::OnOpenRtl() {
    const std::optional<std::string> path =
        m_dialogs.openFileName(kCalibrationFilter, "Open laser-calibration file");
    if (!path) return;
    const IFiles::ReadResult read = m_files.read(*path, MaxTableFileBytes);
    // A file that cannot be read stops without a message, as a cancelled dialog does.
    if (!read.ok) return;
    if (read.truncated) {
        Show(m_dialogs, comp_text::FileTooLarge);
        return;
    }
    // A field that does not start with a number is an offset of 0.
    const std::int32_t offset =
        ReadLeadingNumber<std::int32_t>(m_controls->text(EditOffset)).value_or(0);
    const std::string text = FileText(read.bytes);
    const LaserConversion::Outcome outcome =
        m_conversion.Convert(*path, text, offset, m_copies, m_table);
    if (!outcome.refusal.empty()) {
        Show(m_dialogs, outcome.refusal);
        return;
    }
    m_controls->setText(LabelFile, outcome.label);
}

void CExtDataOpen::OnMakeFile() {
    const RowOrder order =
        m_dialogs.messageBox(kDirectionQuestion, BoxButtons::YesNo) == BoxAnswer::No
            ? RowOrder::Reversed
            : RowOrder::AsListed;
    const std::optional<std::string> chosen =
        m_dialogs.saveFileName(std::string(PointFileOutput.filter), "Make point file");
    if (!chosen) return;
    const std::string text = WritePointFile(m_table.points, order);
    const IFiles::WriteResult written =
        m_files.write(OutputFileName(*chosen, PointFileOutput),
                      std::vector<std::uint8_t>(text.begin(), text.end()));
    if (!written.ok) {
        Show(m_dialogs, std::string(comp_text::PointFileNotSaved) + "\n" + written.error);
    }
}

// The latch is set before the request, so a transfer that ends within it still releases it.
void CExtDataOpen::OnDownload() {
    if (m_latch) return;
    m_latch = true;
    if (!m_requestDownload || !m_requestDownload()) m_latch = false;
}

}  // namespace vorn
