/*
 * Shows setting changes as aligned text and returns a go-on or stop result. The constructor keeps
 * the changes and works out the window's place, OnInitDialog fills the controls and shows the
 * window, and OnCommand ends it. The purpose picks the wording and whether there is a Cancel
 * button.
 */
#include "app/CCompareDlg.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "app/CompareTemplate.h"

namespace vorn {
namespace {

using namespace compare_template;

// Characters, not bytes: a UTF-8 continuation byte starts none.
std::size_t Characters(const std::string& text) {
    // A three-byte Korean syllable has two continuation bytes and counts as 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::array<std::string, 4> Columns(const SettingChange& change) {
    return {change.connector, change.setting, change.current, change.next};
}

}  // namespace

std::vector<std::string> CCompareDlg::Lines(const std::array<std::string, 4>& heads,
                                            const std::vector<SettingChange>& changes) {
    // The heads are the first row, so they share the column widths and always come back as the
    // first line, even without changes.
    std::vector<std::array<std::string, 4>> rows{heads};
    for (const SettingChange& change : changes) rows.push_back(Columns(change));

    std::array<std::size_t, 4> widths{};
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], Characters(row[i]));
    }
    std::vector<std::string> lines;
    for (const auto& row : rows) {
        std::string line;
        // Stops before the last column, which needs no padding.
        for (std::size_t i = 0; i + 1 < row.size(); ++i) {
            line += row[i];
            // Two spaces part the columns: "CN2" in a column 9 wide gets 9 - 3 + 2 = 8. The width
            // is the column's maximum, so the subtraction cannot go below zero.
            line.append(widths[i] - Characters(row[i]) + 2, ' ');
        }
        line += row.back();
        lines.push_back(std::move(line));
    }
    return lines;
}

CCompareDlg::CCompareDlg(std::vector<SettingChange> changes, ComparePurpose purpose,
                         Rect mainWindow)
    : m_changes(std::move(changes)),
      m_purpose(purpose),
      m_placement{mainWindow.left + OffsetX, mainWindow.top + OffsetY, Width, Height} {}

void CCompareDlg::Attach(IControls& controls, ITimers& /*timers*/) {
    m_controls = &controls;
}

void CCompareDlg::OnInitDialog() {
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
    m_controls->setText(compare_ids::LabelColumns, none ? "" : lines.front());
    m_controls->setShown(compare_ids::LabelColumns, !none);
    m_controls->setShown(compare_ids::ListChanges, !none);
    for (std::size_t i = 1; i < lines.size(); ++i)
        m_controls->addLine(compare_ids::ListChanges, lines[i]);

    // Placed and shown last, when the texts are already set.
    m_controls->setWindowRect(m_placement);
    m_controls->showWindow(true);
}

void CCompareDlg::OnCommand(int controlId) {
    switch (controlId) {
        case compare_ids::BtnOk:
            // The same result for both purposes, also when the button reads as Close.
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

// Claims Enter without ending the dialog, so this key does not start a download from here.
bool CCompareDlg::PreTranslateKeyDown(Key key) {
    return key == Key::Enter;
}

}  // namespace vorn
