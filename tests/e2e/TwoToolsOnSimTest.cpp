#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <string>

#include "E2eSupport.h"
#include "EventLoop.h"
#include "ModalAnswerer.h"
#include "Operator.h"
#include "SimLog.h"
#include "TestFrames.h"
#include "ToolOnSim.h"
#include "ToolProcess.h"
#include "app/CVORNDlg.h"
#include "app/MainWindowIds.h"
#include "app/qt/AppAssembly.h"
#include "qt/QtControls.h"
#include "qt/QtWindowHost.h"
#include "seams/IPort.h"
#include "wire/Codes.h"

// Two tools, one unit: a second vorn-manager on the port one already holds is refused, says so
// on its link indicator with the remedy, sends nothing, and leaves the first at work. Both open
// real QSerialPorts on the simulated unit's device, which lock it as they would an adapter's;
// the first is the program itself in one test and a second window of this process in the other.
namespace vorn {
namespace {

using namespace main_ids;
using test::Click;
using test::EventLoop;
using test::kPatience;
using test::RunUntilLog;
using test::SimLog;

class TwoToolsOnSim : public test::ToolOnSim {
  protected:
    // Another tool on the same port, with a remembered port of its own (port 5, the sim's).
    std::unique_ptr<AppAssembly> SecondTool() { return AssembleTool(m_secondFolder); }

    static std::string LinkTip(AppAssembly& tool) {
        // The tip as the operator reads it, the lines the control wrapped it into joined again.
        return tool.MainWindow()
            .controls()
            .widget(PicLink)
            ->toolTip()
            .replace('\n', ' ')
            .toStdString();
    }

    std::string InUseText() const {
        return OpenFailureText(OpenFailure::InUse, m_sim->LinkPath(), "");
    }

    // The frames the unit received from `from` on that are not idle polls.
    static std::size_t OtherFramesFrom(const SimLog& log, std::size_t from) {
        std::size_t n = 0;
        for (std::size_t i = from; i < log.received.size(); ++i)
            n += log.received[i].bytes != test::Frame(cmd::IdlePoll);
        return n;
    }

    QTemporaryDir m_secondFolder;
};

TEST_F(TwoToolsOnSim, TheSecondWindowIsRefusedWithTheInUseRemedyAndTheFirstKeepsPolling) {
    ASSERT_NO_FATAL_FAILURE(StartAndLoad());
    const std::size_t from = ReceivedCount();

    auto second = SecondTool();
    ASSERT_TRUE(second->Start());
    EXPECT_FALSE(second->Logic().Connected());
    EXPECT_EQ(LinkTip(*second), InUseText());
    // A refused open remembers nothing.
    EXPECT_FALSE(QFile::exists(m_secondFolder.filePath(QStringLiteral("init.cfg"))));
    // Connect again: refused the same way.
    ASSERT_NO_FATAL_FAILURE(Click(second->MainWindow().controls().widget(BtnCom)));
    ASSERT_NO_FATAL_FAILURE(Click(second->MainWindow().controls().widget(BtnConnect)));
    EXPECT_FALSE(second->Logic().Connected());
    EXPECT_EQ(LinkTip(*second), InUseText());

    // The first goes on polling the unit and stays connected; nothing but its polls reached the
    // unit, so the second sent nothing.
    ASSERT_TRUE(RunUntilLog(
        *m_sim,
        [&](const SimLog& log) {
            return log.received.size() >= from + 20 && log.SentCount(rsp::PositionReport) >= 20;
        },
        kPatience))
        << test::DescribeFrames(m_sim->ReadLog(), from);
    EXPECT_TRUE(m_tool->Logic().Connected());
    EXPECT_EQ(OtherFramesFrom(m_sim->ReadLog(), from), 0u)
        << test::DescribeFrames(m_sim->ReadLog(), from);
    EXPECT_TRUE(m_answerer->Surprises().empty()) << m_answerer->Describe();

    // The remedy: the first closes, and the second's Connect then loads the unit.
    m_answerer.reset();
    m_tool.reset();
    test::ModalAnswerer secondAnswerer(second->Windows());
    ASSERT_NO_FATAL_FAILURE(Click(second->MainWindow().controls().widget(BtnConnect)));
    EXPECT_TRUE(second->Logic().Connected());
    ASSERT_TRUE(EventLoop::RunUntil(
        [&] { return secondAnswerer.BoxCount(test::kLoadComplete) == 1; }, kPatience))
        << secondAnswerer.Describe() << "\n"
        << test::LogTail(*m_sim);
    EXPECT_EQ(LinkTip(*second), "");
    EXPECT_TRUE(secondAnswerer.Surprises().empty()) << secondAnswerer.Describe();
}

// The first is the program, as an operator starts it twice: it holds the port from its start.
TEST_F(TwoToolsOnSim, AWindowStartedBesideTheRunningProgramIsRefusedUntilTheProgramEnds) {
    // In a folder of its own, with a home of its own where it remembers its port; its port is
    // open once the unit has answered it.
    test::ToolProcess first(m_secondFolder.path().toStdString(),
                            m_secondFolder.filePath(QStringLiteral("home")).toStdString());
    ASSERT_TRUE(first.StartOnAndLoad(*m_sim)) << first.Error();

    // This test's own window is the second here.
    ASSERT_TRUE(m_tool->Start());
    EXPECT_FALSE(m_tool->Logic().Connected());
    EXPECT_EQ(LinkTip(*m_tool), InUseText());
    EXPECT_TRUE(first.Process().Running());

    ASSERT_TRUE(first.Terminate()) << first.Output();
    ASSERT_NO_FATAL_FAILURE(ConnectAndLoad());
    EXPECT_EQ(LinkTip(*m_tool), "");
    EXPECT_TRUE(m_answerer->Surprises().empty()) << m_answerer->Describe();
}

}  // namespace
}  // namespace vorn
