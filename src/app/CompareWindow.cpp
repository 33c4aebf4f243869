/*
 * Fills a modal window from a finished list of changes and returns the operator's choice as the
 * dialog result. The constructor only stores the list and works out the placement. Attach must
 * come before OnInitDialog, which writes the texts, hides what does not apply and only then shows
 * the window.
 */
#include "app/CompareWindow.h"

#include <utility>

#include "app/CompareTemplate.h"
#include "files/ConfigurationCompare.h"

namespace vorn {
namespace {

using namespace compare_template;

}  // namespace

std::vector<std::string> CompareWindow::Lines(const std::array<std::string, 4>& heads,
                                              const std::vector<SettingChange>& changes) {
    return CompareLines(heads, changes);
}

// The place is fixed at construction: a main window at 100, 50 puts this one at 140, 110.
CompareWindow::CompareWindow(std::vector<SettingChange> changes, ComparePurpose purpose,
                             Rect mainWindow)
    : m_changes(std::move(changes)),
      m_purpose(purpose),
      m_placement{mainWindow.left + OffsetX, mainWindow.top + OffsetY, Width, Height} {}

void CompareWindow::Attach(IControls& controls, ITimers& /*timers*/) {
    m_controls = &controls;
}

void CompareWindow::OnInitDialog() {
    const bool download = m_purpose == ComparePurpose::BeforeDownload;
    const bool none = m_changes.empty();
    if (download) {
        m_controls->setText(compare_ids::LabelSummary,
                            none ? DownloadChangesNothing : DownloadChanges);
    } else {
        m_controls->setText(compare_ids::LabelSummary, none ? FileDiffersInNothing : FileDiffers);
    }
    m_controls->setText(compare_ids::BtnOk, download ? DownloadButton : CloseButton);
    // Nothing to stop when nothing downloads.
    m_controls->setShown(compare_ids::BtnCancel, download);

    const std::vector<std::string> lines = Lines(
        {ConnectorColumn, SettingColumn, CurrentColumn, download ? DownloadedColumn : FileColumn},
        m_changes);
    // The heads are the first line, so they go to the label and the loop below starts at 1. Two
    // changes give three lines, of which 1 and 2 reach the list.
    m_controls->setText(compare_ids::LabelColumns, none ? "" : lines.front());
    m_controls->setShown(compare_ids::LabelColumns, !none);
    m_controls->setShown(compare_ids::ListChanges, !none);
    for (std::size_t i = 1; i < lines.size(); ++i)
        m_controls->addLine(compare_ids::ListChanges, lines[i]);

    // Placed before it is shown, so the window appears filled and in its final position.
    m_controls->setWindowRect(m_placement);
    m_controls->showWindow(true);
}

void CompareWindow::OnCommand(int controlId) {
    switch (controlId) {
        case compare_ids::BtnOk:
            m_controls->endDialog(ResultGoOn);
            return;
        case compare_ids::BtnCancel:
        case kIdCancel:
            m_controls->endDialog(ResultStop);
            return;
        default:
            return;
    }
}

bool CompareWindow::PreTranslateKeyDown(Key key) {
    return key == Key::Enter;
}

}  // namespace vorn
