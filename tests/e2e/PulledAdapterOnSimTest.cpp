#include <gtest/gtest.h>
#include <signal.h>

#include <QMessageBox>
#include <chrono>
#include <string>

#include "E2eSupport.h"
#include "EventLoop.h"
#include "ModalAnswerer.h"
#include "Operator.h"
#include "SimLog.h"
#include "ToolOnSim.h"
#include "app/CVORNDlg.h"
#include "app/MainWindowIds.h"
#include "app/qt/AppAssembly.h"
#include "qt/QtControls.h"
#include "qt/QtSerialPort.h"

// A pulled adapter noticed from the port's own report, not by the link watchdog: while
// "Load Complete!!" is up no timer of the window runs (the load stops the transfer timer before
// the box and starts the poll and monitor timers after it), so the watchdog cannot count, and a
// window that goes disconnected under the box did so on the port's report of its device gone.
namespace vorn {
namespace {

using namespace main_ids;
using test::EventLoop;
using test::kPatience;
using test::Modal;
using test::ModalAnswerer;

class PulledAdapterOnSim : public test::ToolOnSim {};

TEST_F(PulledAdapterOnSim, ThePortsReportDisconnectsTheWindowWhileNoTickRunsAndConnectWorksAgain) {
    struct UnderTheBox {
        bool pulled = false;
        bool disconnected = false;
        bool portClosed = false;
        std::chrono::steady_clock::time_point pulledAt;
    } seen;
    m_answerer->Expect(ModalAnswerer::Kind::Box, [&](const Modal& modal) {
        if (!seen.pulled) {
            seen.pulled = true;
            seen.pulledAt = std::chrono::steady_clock::now();
            // By signal, so the window never waits for the simulator.
            EXPECT_EQ(kill(m_sim->Pid(), SIGUSR1), 0);
            return false;
        }
        seen.disconnected = !m_tool->Logic().Connected();
        seen.portClosed = !m_tool->Port().isOpen();
        // Looked at again until then; a window that never notices is let go after the patience.
        if (!seen.disconnected && std::chrono::steady_clock::now() - seen.pulledAt < kPatience)
            return false;
        ModalAnswerer::AnswerSafely(modal);
        return true;
    });
    ASSERT_TRUE(m_tool->Start());
    ASSERT_TRUE(
        EventLoop::RunUntil([&] { return seen.pulled && !m_answerer->Pending(); }, 2 * kPatience))
        << m_answerer->Describe();
    EXPECT_TRUE(seen.disconnected) << "still connected under \"Load Complete!!\"\n"
                                   << test::LogTail(*m_sim);
    EXPECT_TRUE(seen.portClosed);
    EXPECT_EQ(m_answerer->Boxes(), std::vector<std::string>{test::kLoadComplete});

    // After the box the window is in the disconnected state, as after a lost link.
    EXPECT_FALSE(m_tool->Logic().Connected());
    EXPECT_EQ(Width(), 222);
    ASSERT_TRUE(EventLoop::RunUntil(
        [&] { return Controls().picture(PicLink).find("link_off") != std::string::npos; },
        kPatience))
        << Controls().picture(PicLink);

    // The adapter back in: Connect loads the unit again.
    ASSERT_NO_FATAL_FAILURE(PlugCable());
    ASSERT_NO_FATAL_FAILURE(ConnectAndLoad());
    ExpectPacedLine();
    EXPECT_TRUE(m_answerer->Surprises().empty()) << m_answerer->Describe();
}

}  // namespace
}  // namespace vorn
