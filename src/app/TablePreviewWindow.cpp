#include "app/TablePreviewWindow.h"

#include <array>
#include <charconv>
#include <cstddef>

#include "app/PreviewIds.h"
#include "app/PreviewTemplate.h"
#include "comp/CompTexts.h"

namespace vorn {
namespace {

using namespace preview_ids;

// Locale-free, as the skin's locale may write a decimal comma.
std::string Number(float value) {
    std::array<char, 32> text{};
    // Without a precision, to_chars gives the shortest text that reads back as the same float, so
    // 0.1f becomes "0.1"; 32 characters hold the longest such text.
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

std::string ScaleText(const PreviewScale& scale) {
    return "R = " + Number(scale.resolution) + " nm/count, D = " + std::to_string(scale.distance) +
           " counts";
}

std::string PointsText(const TablePreview& preview) {
    if (preview.source == TableOrigin::Points::None) return "Point list: none";
    // Tested after the missing list, so a table without points reads "none" even when the
    // resolution is zero as well.
    if (preview.micrometresPerCount == 0.0) return "Point list: not shown (no resolution)";
    const char* file =
        preview.source == TableOrigin::Points::Calibration ? "calibration file" : "point file";
    return std::string("Point list: ") + file + ", " + std::to_string(preview.pointCount) +
           " points";
}

std::string RangeText(const TablePreview& preview) {
    if (!preview.built) return "Entries: not built from the point list";
    if (preview.everyEntryZero) return std::string(comp_text::EveryEntryZeroNote);
    if (preview.markCount == 0) return "Entries: built, all within -128 ~ 127";
    std::string text = "Out of range (-128 ~ 127): entry";
    for (int k = 0; k < preview.markCount; ++k) {
        text += (k == 0 ? " " : ", ") +
                std::to_string(preview.markEntries[static_cast<std::size_t>(k)]);
    }
    return text + "; that side stays 0 from there";
}

}  // namespace

TablePreviewWindow::TablePreviewWindow(const WorkingTable& table, const ChannelModel& model)
    : m_table(table), m_model(model) {}

void TablePreviewWindow::Attach(IControls& controls, ITimers& timers) {
    m_controls = &controls;
    m_timers = &timers;
    m_timers->setTickHandler([this](int id) {
        if (id == FollowTimer) Follow();
    });
}

void TablePreviewWindow::OnInitDialog() {}

void TablePreviewWindow::OnCommand(int controlId) {
    switch (controlId) {
        // Closing only hides it; hidden, it follows nothing.
        case BtnClose:
        case kIdCancel:
            m_controls->showWindow(false);
            m_timers->stop(FollowTimer);
            break;
        default:
            break;
    }
}

bool TablePreviewWindow::PreTranslateKeyDown(Key key) {
    return key == Key::Enter;
}

void TablePreviewWindow::ShowBeside(Rect mainWindow) {
    m_controls->setWindowRect(
        {mainWindow.left + mainWindow.width + preview_template::OffsetFromRight, mainWindow.top,
         preview_template::Width, preview_template::Height});
    Draw();
    m_controls->showWindow(true);
    m_timers->start(FollowTimer, FollowPeriodMs);
}

void TablePreviewWindow::Follow() {
    // A window hidden by other means than the close command stops its own timer here; ShowBeside
    // starts it again.
    if (!m_controls->windowShown()) {
        m_timers->stop(FollowTimer);
        return;
    }
    if (m_table != m_drawnTable || PreviewScaleFor(m_model) != m_drawnScale) Draw();
}

void TablePreviewWindow::Draw() {
    // Both are stored before the preview is made, so the next Follow compares against exactly what
    // is on screen.
    m_drawnTable = m_table;
    m_drawnScale = PreviewScaleFor(m_model);
    m_preview = MakeTablePreview(m_drawnTable, m_drawnScale);
    m_controls->setText(LabelScale, ScaleText(m_drawnScale));
    m_controls->setText(LabelPoints, PointsText(m_preview));
    m_controls->setText(LabelRange, RangeText(m_preview));
    if (m_plot) m_plot->Plot(m_preview);
}

}  // namespace vorn
