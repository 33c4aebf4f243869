#include <gtest/gtest.h>
#include <signal.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "Operator.h"
#include "SimProcess.h"
#include "ToolOnSim.h"
#include "app/CVORNDlg.h"
#include "app/MainWindowIds.h"
#include "app/qt/AppAssembly.h"
#include "config/ParamDlgIds.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtWindowHost.h"
#include "wire/Codes.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;
using namespace main_ids;
using test::Click;
using test::RunUntil;
using test::RunUntilLog;
using test::SimLog;

using test::kLoadComplete;
using test::kLoadedTitle;

class ToolWindow : public test::ToolOnSim {};

TEST_F(ToolWindow, LoadsTheUnitShowsItsVersionsAndConfigurationThenKeepsTheLinkAlive) {
    ASSERT_TRUE(m_tool->Start());
    EXPECT_EQ(Controls().title(), "VORN");
    EXPECT_EQ(Width(), 222);
    ASSERT_TRUE(RunUntil([&] { return m_operator->BoxCount(kLoadComplete) == 1; }, 15s))
        << "no \"Load Complete!!\" within 15 s; " << m_operator->Seen() << "\n"
        << test::LogTail(*m_sim);
    {
        const SimLog log = m_sim->ReadLog();
        EXPECT_EQ(test::FindConnectFrames(log), 0) << test::DescribeFrames(log);
    }
    EXPECT_EQ(Controls().title(), kLoadedTitle);
    EXPECT_TRUE(m_tool->Logic().Connected());
    EXPECT_FALSE(Controls().shown(Progress));
    // Read from the unit identity register.
    EXPECT_EQ(Selected(ComboInterpolation), "x800");
    EXPECT_EQ(Selected(ComboMinEdge), "c. 181ns");

    // The factory configuration, connector by connector, as the panel shows it.
    struct PanelTexts {
        int button;
        std::vector<std::pair<int, std::string>> texts;
    };
    const std::vector<PanelTexts> panels{
        {BtnCn1,
         {{BtnType, "Type : Analog, Reverse Dir."},
          {BtnHome, "User Input1 Rise & First Z phase"},
          {CheckCompensation, "Compensation (Enabled)"}}},
        {BtnCn2,
         {{BtnRatio, "1000 / 7"},
          {BtnWindow, "-5000 ~ 25000"},
          {BtnPulse, "Width : 250, Delay : 4"},
          {CheckWindowRange, "Window Range (Enabled)"}}},
        {BtnCn3,
         {{BtnType, "Type : TTL P/D, Normal Dir."},
          {BtnRatio, "1 / 4"},
          {BtnWindow, "0 ~ 10000"},
          {BtnPulse, "Width : 1000, Delay : 2"}}},
        {BtnCn4,
         {{BtnType, "Type : TTL A/B, Reverse Dir."},
          {BtnRatio, "5 / 3"},
          {BtnWindow, "-20000 ~ 20000"},
          {BtnPulse, "Width : 50, Delay : 10"},
          {CheckWindowRange, "Window Range (Enabled)"}}},
    };
    for (const PanelTexts& panel : panels) {
        ASSERT_NO_FATAL_FAILURE(Click(Control(panel.button))) << panel.button;
        EXPECT_EQ(Width(), 440) << panel.button;
        for (const auto& [id, text] : panel.texts) {
            EXPECT_TRUE(Controls().shown(id)) << panel.button << " " << id;
            EXPECT_EQ(Text(id), text) << panel.button << " " << id;
        }
    }
    EXPECT_TRUE(Controls().checked(CheckWindowRange));  // CN4's

    // Idle polls keep the position reports coming, for longer than the link watchdog allows
    // without them.
    const std::size_t from = ReceivedCount();
    ASSERT_TRUE(RunUntilLog(
        *m_sim,
        [&](const SimLog& log) {
            std::size_t polls = 0;
            for (std::size_t i = from; i < log.received.size(); ++i) {
                polls += log.received[i].bytes == std::vector<std::uint8_t>{cmd::IdlePoll};
            }
            return polls >= 20 && log.SentCount(rsp::PositionReport) >= 20;
        },
        5s))
        << "fewer than 20 idle polls and position reports within 5 s\n"
        << test::DescribeFrames(m_sim->ReadLog(), from);
    EXPECT_TRUE(m_tool->Logic().Connected());
    ExpectPacedLine();
    EXPECT_EQ(m_operator->Boxes(), std::vector<std::string>{kLoadComplete});
    EXPECT_TRUE(m_operator->Surprises().empty()) << m_operator->Seen();
}

TEST_F(ToolWindow, Cn3RatioUpdatedAtOriginIsWrittenInOrderAndTheButtonFollowsTheUnit) {
    ASSERT_NO_FATAL_FAILURE(StartAndLoad());
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnCn3)));
    ASSERT_EQ(Text(BtnRatio), "1 / 4");

    struct Seen {
        std::string leftLabel, rightLabel, left, right, offset, mode;
    } seen;
    m_operator->ExpectEntry([&](QtControls& dialog) {
        using namespace param_ids;
        seen.leftLabel = dialog.text(LabelLeft);
        seen.rightLabel = dialog.text(LabelRight);
        seen.left = dialog.text(EditLeft);
        seen.right = dialog.text(EditRight);
        seen.offset = dialog.text(EditDivisionOffset);
        test::Type(dialog.widget(EditLeft), QStringLiteral("3"));
        test::Type(dialog.widget(EditRight), QStringLiteral("8"));
        test::Type(dialog.widget(EditDivisionOffset), QStringLiteral("2"));
        auto* mode = qobject_cast<QComboBox*>(dialog.widget(ComboUpdateMode));
        ASSERT_NE(mode, nullptr);
        ASSERT_TRUE(mode->isVisible());
        mode->setFocus();
        QTest::keyClick(mode, Qt::Key_Down);
        seen.mode = mode->currentText().toStdString();
        Click(dialog.widget(BtnSetParameter));
    });
    const std::size_t from = ReceivedCount();
    // Returns once the modal dialog has closed.
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnRatio)));
    ASSERT_FALSE(m_operator->EntryPending()) << "no Parameter Setup opened; " << m_operator->Seen();
    EXPECT_EQ(seen.leftLabel, "CN3 Numerator");
    EXPECT_EQ(seen.rightLabel, "CN3 Denominator");
    EXPECT_EQ(seen.left, "1");
    EXPECT_EQ(seen.right, "4");
    EXPECT_EQ(seen.offset, "0");
    EXPECT_EQ(seen.mode, "Update at origin");
    // The entry goes to the unit; the caption waits for its answer.
    EXPECT_EQ(Text(BtnRatio), "1 / 4");

    using Bytes = std::vector<std::uint8_t>;
    const std::vector<Bytes> writes{
        {cmd::RegisterWrite, 0x74, 0x80, 3, 0, 0, 0},  // CN3 numerator
        {cmd::RegisterWrite, 0x70, 0x80, 8, 0, 0, 0},  // CN3 denominator
        {cmd::RegisterWrite, 0x80, 0x80, 2, 0, 0, 0},  // CN3 division offset
        {cmd::RegisterWrite, 0xF8, 0x80, 0, 0, 0, 0},  // update at origin
    };
    const auto writesFrom = [&](const SimLog& log) {
        std::vector<std::size_t> at;
        for (std::size_t i = from; i < log.received.size(); ++i) {
            if (log.received[i].bytes.front() == cmd::RegisterWrite) at.push_back(i);
        }
        return at;
    };
    ASSERT_TRUE(RunUntilLog(
        *m_sim, [&](const SimLog& log) { return writesFrom(log).size() >= writes.size(); }, 5s))
        << "the four register writes did not arrive within 5 s\n"
        << test::DescribeFrames(m_sim->ReadLog(), from);
    {
        const SimLog log = m_sim->ReadLog();
        const std::vector<std::size_t> at = writesFrom(log);
        ASSERT_EQ(at.size(), writes.size()) << test::DescribeFrames(log, from);
        for (std::size_t k = 0; k < writes.size(); ++k) {
            EXPECT_EQ(log.received[at[k]].bytes, writes[k]) << k << "\n"
                                                            << test::DescribeFrames(log, from);
            // Queued together: no idle poll goes out between them.
            EXPECT_EQ(at[k], at[0] + k) << test::DescribeFrames(log, from);
        }
    }
    ASSERT_TRUE(RunUntil([&] { return Text(BtnRatio) == "3 / 8"; }, 3s))
        << "the ratio button shows \"" << Text(BtnRatio) << "\"\n"
        << test::LogTail(*m_sim);
    ExpectPacedLine();
    EXPECT_TRUE(m_tool->Logic().Connected());
    EXPECT_TRUE(m_operator->Surprises().empty()) << m_operator->Seen();
}

TEST_F(ToolWindow, PulledCableLosesTheLinkWithinASecondAndConnectBringsTheUnitBack) {
    ASSERT_NO_FATAL_FAILURE(StartAndLoad());
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnCom)));
    ASSERT_EQ(Width(), 310);

    // Pulled by signal, so the window thread never waits for the simulator.
    ASSERT_EQ(kill(m_sim->Pid(), SIGUSR1), 0);
    const auto pulled = std::chrono::steady_clock::now();
    const bool lost = RunUntil(
        [&] {
            const Rect r = Controls().windowRect();
            return !m_tool->Logic().Connected() && r.width == 222 && r.height == 565;
        },
        1s);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - pulled);
    ASSERT_TRUE(lost) << "after " << took.count() << " ms: connected "
                      << m_tool->Logic().Connected() << ", width " << Width() << "\n"
                      << test::LogTail(*m_sim);
    ASSERT_TRUE(RunUntilLog(
        *m_sim, [](const SimLog& log) { return !log.cable.empty() && !log.cable.back().plugged; },
        1s))
        << test::LogTail(*m_sim);
    ASSERT_TRUE(RunUntil(
        [&] { return Controls().picture(PicLink).find("link_off") != std::string::npos; }, 1s))
        << Controls().picture(PicLink);

    ASSERT_EQ(kill(m_sim->Pid(), SIGUSR1), 0);
    ASSERT_TRUE(RunUntilLog(
        *m_sim, [](const SimLog& log) { return !log.cable.empty() && log.cable.back().plugged; },
        5s))
        << test::LogTail(*m_sim);
    const std::size_t from = ReceivedCount();
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnCom)));
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnConnect)));
    EXPECT_TRUE(m_tool->Logic().Connected());
    EXPECT_EQ(Width(), 222);

    ASSERT_TRUE(RunUntil([&] { return m_operator->BoxCount(kLoadComplete) == 2; }, 15s))
        << "no second \"Load Complete!!\" within 15 s; " << m_operator->Seen() << "\n"
        << test::LogTail(*m_sim);
    const SimLog log = m_sim->ReadLog();
    EXPECT_GE(test::FindConnectFrames(log, from), static_cast<int>(from))
        << test::DescribeFrames(log, from);
    EXPECT_TRUE(m_tool->Logic().Connected());
    EXPECT_EQ(Controls().title(), kLoadedTitle);
    EXPECT_TRUE(Controls().picture(PicLink).find("link_on") != std::string::npos)
        << Controls().picture(PicLink);
    ExpectPacedLine();
    EXPECT_TRUE(m_operator->Surprises().empty()) << m_operator->Seen();
}

}  // namespace
}  // namespace vorn
