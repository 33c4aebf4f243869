/*
 * Drives the tool's main window against a simulated unit and checks both ends: what the widgets
 * show and which frames the unit logged. A test clicks a control, the tool sends frames, and the
 * event loop runs until the log or the window meets a condition or kPatience runs out. Log
 * positions taken with ReceivedCount before an action mark where its frames begin. Modal windows
 * go through m_answerer, so an entry has to be arranged before the click that opens its dialog.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "EventLoop.h"
#include "Operator.h"
#include "SimProcess.h"
#include "TestFrames.h"
#include "ToolOnSim.h"
#include "app/CVORNDlg.h"
#include "app/MainWindowIds.h"
#include "app/ParamDlgIds.h"
#include "app/qt/AppAssembly.h"
#include "qt/QtControls.h"
#include "qt/QtWindowHost.h"
#include "wire/Codes.h"

namespace vorn {
namespace {

using namespace main_ids;
using test::Click;
using test::EventLoop;
using test::kPatience;
using test::RunUntilLog;
using test::SimLog;

using test::kLoadComplete;
using test::kLoadedTitle;

class ToolWindow : public test::ToolOnSim {};

TEST_F(ToolWindow, LoadsTheUnitShowsItsVersionsAndConfigurationThenKeepsTheLinkAlive) {
    ASSERT_TRUE(m_tool->Start());
    EXPECT_EQ(Controls().title(), "VORN");
    EXPECT_EQ(Width(), 222);
    // A fatal assertion inside a helper returns from that helper alone; ASSERT_NO_FATAL_FAILURE
    // ends the test here too, before the checks below read a window that did not load.
    ASSERT_NO_FATAL_FAILURE(WaitForLoads(1));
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
    // The four connectors share one set of control ids, so a text belongs to the connector button
    // clicked last and has to be read right after that click. The loop ends on CN4, which the
    // check after it relies on.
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
                polls += log.received[i].bytes == test::Frame(cmd::IdlePoll);
            }
            return polls >= 20 && log.SentCount(rsp::PositionReport) >= 20;
        },
        kPatience))
        << "fewer than 20 idle polls and position reports\n"
        << test::DescribeFrames(m_sim->ReadLog(), from);
    EXPECT_TRUE(m_tool->Logic().Connected());
    ExpectPacedLine();
    EXPECT_EQ(m_answerer->Boxes(), std::vector<std::string>{kLoadComplete});
    EXPECT_TRUE(m_answerer->Surprises().empty()) << m_answerer->Describe();
}

TEST_F(ToolWindow, Cn3RatioUpdatedAtOriginIsWrittenInOrderAndTheButtonFollowsTheUnit) {
    ASSERT_NO_FATAL_FAILURE(StartAndLoad());
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnCn3)));
    ASSERT_EQ(Text(BtnRatio), "1 / 4");

    // Filled while the dialog is open and compared after the click returns, when the dialog has
    // closed.
    struct Seen {
        std::string leftLabel, rightLabel, left, right, offset, mode;
    } seen;
    // Registered before the click on BtnRatio, because that click does not return until the dialog
    // closes: the lambda has to run inside it, and its click on BtnSetParameter is what ends the
    // dialog.
    ExpectEntry([&](QtControls& dialog) {
        using namespace param_ids;
        seen.leftLabel = dialog.text(LabelLeft);
        seen.rightLabel = dialog.text(LabelRight);
        seen.left = dialog.text(EditLeft);
        seen.right = dialog.text(EditRight);
        seen.offset = dialog.text(EditDivisionOffset);
        seen.mode = dialog.text(ComboUpdateMode);
        test::Type(dialog.widget(EditLeft), QStringLiteral("3"));
        test::Type(dialog.widget(EditRight), QStringLiteral("8"));
        test::Type(dialog.widget(EditDivisionOffset), QStringLiteral("2"));
        test::Choose(dialog.widget(ComboUpdateMode), QStringLiteral("Update at origin"));
        Click(dialog.widget(BtnSetParameter));
    });
    const std::size_t from = ReceivedCount();
    // Returns once the modal dialog has closed.
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnRatio)));
    // Still pending means that the lambda did not run and `seen` holds empty strings; stopping
    // here gives one clear message instead of six failed comparisons.
    ASSERT_FALSE(m_answerer->Pending()) << "no Parameter Setup opened; " << m_answerer->Describe();
    EXPECT_EQ(seen.leftLabel, "CN3 Numerator");
    EXPECT_EQ(seen.rightLabel, "CN3 Denominator");
    EXPECT_EQ(seen.left, "1");
    EXPECT_EQ(seen.right, "4");
    EXPECT_EQ(seen.offset, "0");
    EXPECT_EQ(seen.mode, "Update Now");
    // The entry goes to the unit; the caption waits for its answer.
    EXPECT_EQ(Text(BtnRatio), "1 / 4");

    // The expected order is not address order: the numerator at 0x8074 goes before the denominator
    // at 0x8070, and the update command comes last, after the three values.
    const std::vector<test::Bytes> writes{
        test::WriteFrame(0x8074, 3),               // CN3 numerator
        test::WriteFrame(0x8070, 8),               // CN3 denominator
        test::WriteFrame(0x8080, 2),               // CN3 division offset
        test::WriteFrame(addr::UpdateAtOrigin, 0)  // update at origin
    };
    const auto writesFrom = [&](const SimLog& log) {
        std::vector<std::size_t> at;
        for (std::size_t i = from; i < log.received.size(); ++i) {
            if (log.received[i].bytes.front() == cmd::RegisterWrite) at.push_back(i);
        }
        return at;
    };
    // Waits for four or more; the exact count is asserted on a fresh log below, so a fifth write
    // that has arrived by then fails the test.
    ASSERT_TRUE(RunUntilLog(
        *m_sim, [&](const SimLog& log) { return writesFrom(log).size() >= writes.size(); },
        kPatience))
        << "the four register writes did not arrive\n"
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
    ASSERT_TRUE(EventLoop::RunUntil([&] { return Text(BtnRatio) == "3 / 8"; }, kPatience))
        << "the ratio button shows \"" << Text(BtnRatio) << "\"\n"
        << test::LogTail(*m_sim);
    ExpectPacedLine();
    EXPECT_TRUE(m_tool->Logic().Connected());
    EXPECT_TRUE(m_answerer->Surprises().empty()) << m_answerer->Describe();
}

// The watchdog's count of ticks is checked at window level (TimerCycleTest); here the link is
// only lost, however long a busy machine takes to deliver those ticks.
TEST_F(ToolWindow, PulledCableLosesTheLinkAndConnectBringsTheUnitBack) {
    ASSERT_NO_FATAL_FAILURE(StartAndLoad());
    // Widens the window to 310 first; at the plain 222 the width check after the cable is pulled
    // would hold already and show nothing.
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnCom)));
    ASSERT_EQ(Width(), 310);

    ASSERT_NO_FATAL_FAILURE(PullCable());
    const bool lost = EventLoop::RunUntil(
        [&] {
            const Rect r = Controls().windowRect();
            return !m_tool->Logic().Connected() && r.width == 222 && r.height == 565;
        },
        kPatience);
    ASSERT_TRUE(lost) << "connected " << m_tool->Logic().Connected() << ", width " << Width()
                      << "\n"
                      << test::LogTail(*m_sim);
    ASSERT_TRUE(EventLoop::RunUntil(
        [&] { return Controls().picture(PicLink).find("link_off") != std::string::npos; },
        kPatience))
        << Controls().picture(PicLink);

    ASSERT_NO_FATAL_FAILURE(PlugCable());
    ASSERT_NO_FATAL_FAILURE(ConnectAndLoad([&] { EXPECT_EQ(Width(), 222); }));
    // Read once without waiting, unlike link_off above: the indicator has to be on by the time the
    // load is complete.
    EXPECT_TRUE(Controls().picture(PicLink).find("link_on") != std::string::npos)
        << Controls().picture(PicLink);
    ExpectPacedLine();
    EXPECT_TRUE(m_answerer->Surprises().empty()) << m_answerer->Describe();
}

// Connect pressed again at twenty moments spread over a load, 100 to 1050 ms after the unit
// received the parameter memory read: the window either leaves that load to finish or connects
// afresh once it has, and each time ends with "Load Complete!!" and the unit's own
// configuration, never a block made of the tail of the one before. Only the outcome is checked,
// so a late read cannot break it.
TEST_F(ToolWindow, ConnectPressedAgainDuringALoadEndsInTheUnitsOwnConfiguration) {
    ASSERT_NO_FATAL_FAILURE(StartAndLoad());
    const std::uint32_t flags = m_tool->Logic().Model().connectorFlags;
    // Reference from an undisturbed load. `auto` makes a copy of the block, which the repeated
    // loads below therefore cannot overwrite.
    const auto block = m_tool->Logic().Model().parameterBlock;
    int loads = 1;
    for (int afterRead = 100; afterRead <= 1050; afterRead += 50) {
        // Taken anew each round; with an older position the memory read of the round before would
        // satisfy the wait at once.
        const std::size_t from = ReceivedCount();
        ASSERT_NO_FATAL_FAILURE(PressConnect());
        ASSERT_TRUE(RunUntilLog(
            *m_sim,
            [from](const SimLog& log) {
                for (std::size_t k = from; k < log.received.size(); ++k) {
                    if (log.received[k].bytes == test::Bytes{cmd::ReadParameterMemory}) return true;
                }
                return false;
            },
            kPatience))
            << test::LogTail(*m_sim);
        // Runs the event loop rather than sleeping, so the load goes on and the second press lands
        // at a different point of it each round.
        EventLoop::RunFor(std::chrono::milliseconds(afterRead));
        ASSERT_NO_FATAL_FAILURE(PressConnect());
        ++loads;
        // One more box is enough, since two presses may give one load or two. The box count alone
        // would not do: with a modal still open or a memory read still owed, a load has yet to end
        // and the model could change under the checks.
        const bool loaded = EventLoop::RunUntil(
            [&] {
                return m_answerer->BoxCount(kLoadComplete) >= loads && NoModal() &&
                       !m_tool->Logic().UnitSession().MemoryReadOwed();
            },
            kPatience);
        ASSERT_TRUE(loaded) << afterRead << " ms: " << m_answerer->Describe() << "\n"
                            << test::LogTail(*m_sim);
        // Catches up with the real count. If a round starts at 1 and both presses complete a load,
        // there are 3 boxes while `loads` is 2; left at 2, the next round would wait for 3 and be
        // satisfied by a box it already had.
        loads = m_answerer->BoxCount(kLoadComplete);
        EXPECT_EQ(m_tool->Logic().Model().connectorFlags, flags) << afterRead << " ms";
        EXPECT_TRUE(m_tool->Logic().Model().parameterBlock == block) << afterRead << " ms";
        EXPECT_EQ(Controls().title(), kLoadedTitle) << afterRead << " ms";
    }
    EXPECT_TRUE(m_answerer->Surprises().empty()) << m_answerer->Describe();
}

}  // namespace
}  // namespace vorn
