/*
 * Builds the Qt frame log window over a FrameLog and checks its controls and the lines it lists.
 * Frames are put into the log, FrameLogWindow turns them into lines, and QtWindowHost joins that
 * logic to the widgets FrameLogBuilder makes. In both tests the log, the logic and the host are
 * declared in that order, so that each is destroyed before the object it was built from.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QListWidget>
#include <QPushButton>
#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include "app/FrameLogIds.h"
#include "app/FrameLogWindow.h"
#include "app/qt/FrameLogBuilder.h"
#include "protocol/Frames.h"
#include "qt/QtControls.h"
#include "qt/QtWindow.h"
#include "qt/QtWindowHost.h"
#include "wire/Codes.h"

namespace vorn {
namespace {

TEST(FrameLogSkin, HasItsButtonsTheFilterAndTheCountUnderTheList) {
    FrameLog log([] { return std::chrono::steady_clock::now(); });
    FrameLogWindow logic(log);
    QtWindowHost host{logic, &FrameLogBuilder::Build, nullptr};
    QtControls& controls = host.controls();
    using Kind = QtControls::Kind;
    // OnInitDialog is not called in this test, and the label for the count is expected to be empty
    // at this point.
    const std::vector<std::tuple<int, Kind, std::string>> expected{
        {frame_log_ids::BtnPause, Kind::PushButton, "Pause"},
        {frame_log_ids::BtnSave, Kind::PushButton, "Save..."},
        {frame_log_ids::BtnClose, Kind::PushButton, "Close"},
        {frame_log_ids::CheckHidePolling, Kind::CheckBox, "Hide idle polls and position reports"},
        {frame_log_ids::LabelHeld, Kind::Label, ""},
    };
    for (const auto& [id, kind, text] : expected) {
        ASSERT_TRUE(controls.has(id)) << id;
        EXPECT_EQ(controls.kind(id), kind) << id;
        EXPECT_EQ(controls.text(id), text) << id;
        if (kind == Kind::PushButton) {
            // Enter does nothing in the window: no button takes it.
            EXPECT_FALSE(static_cast<QPushButton*>(controls.widget(id))->autoDefault()) << id;
        }
    }
    auto* list = static_cast<QListWidget*>(controls.widget(frame_log_ids::ListFrames));
    EXPECT_EQ(list->verticalScrollMode(), QAbstractItemView::ScrollPerItem);
}

TEST(FrameLogSkin, ShowsTheLogsLinesInAFixedPitchListAndCloseHidesIt) {
    FrameLog log([] { return std::chrono::steady_clock::now(); });
    // The address 0x8074 is dumped low byte first as 74 80, and 1000, which is 0x3E8, as E8 03 00
    // 00.
    log.FrameQueued(cmd::RegisterWrite, BuildRegisterWrite(0x8074, 1000));
    log.FrameCut(rsp::ProgressReport, std::vector<std::uint8_t>{0x0C, 0x00});
    FrameLogWindow logic(log);
    QtWindowHost host{logic, &FrameLogBuilder::Build, nullptr};
    logic.OnInitDialog();
    QtControls& controls = host.controls();

    EXPECT_EQ(controls.title(), "Frame log");
    logic.ShowBeside(Rect{30, 40, 440, 565});
    EXPECT_TRUE(host.window().isVisible());
    // The window stands 8 pixels to the right of the given rectangle, 30 + 440 + 8 = 478, with its
    // top at the same 40.
    EXPECT_EQ(controls.windowRect(), (Rect{478, 40, 820, 420}));
    auto* list = static_cast<QListWidget*>(controls.widget(frame_log_ids::ListFrames));
    EXPECT_TRUE(QFontInfo(list->font()).fixedPitch());
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(0)->text().contains(
        QStringLiteral("sent  register write 0x8074 = 1000  | 73 74 80 E8 03 00 00")));
    EXPECT_TRUE(list->item(1)->text().contains(QStringLiteral("recv  progress report 12")));

    log.FrameQueued(cmd::IdlePoll, {});
    // Follow brings the list up to what the log holds by now, so the third line is looked for only
    // after it.
    logic.Follow();
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->item(2)->text().contains(QStringLiteral("idle poll")));
    EXPECT_EQ(controls.text(frame_log_ids::LabelHeld),
              FrameLogWindow::HeldText(3, log.HeldBytes()));

    // The filter's box, clicked, leaves the idle poll out.
    auto* hide = static_cast<QCheckBox*>(controls.widget(frame_log_ids::CheckHidePolling));
    // The click has to reach the logic through the host and also act on lines already listed:
    // three become two.
    hide->click();
    ASSERT_EQ(list->count(), 2);
    EXPECT_FALSE(list->item(1)->text().contains(QStringLiteral("idle poll")));

    static_cast<QAbstractButton*>(controls.widget(frame_log_ids::BtnClose))->click();
    EXPECT_FALSE(host.window().isVisible());
}

}  // namespace
}  // namespace vorn
