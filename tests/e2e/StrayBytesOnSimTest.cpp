#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "EventLoop.h"
#include "SimLog.h"
#include "SimProcess.h"
#include "TestFrames.h"
#include "ToolOnSim.h"
#include "app/CVORNDlg.h"
#include "app/qt/AppAssembly.h"
#include "wire/Codes.h"

// A stray byte before every response: each register value the window takes is followed by a byte
// that is no code, so it reads that register again, but once, not once per answer.
namespace vorn {
namespace {

using test::EventLoop;
using test::SimLog;

class StrayBytesOnSim : public test::ToolOnSim {
  protected:
    std::vector<std::string> SimArguments() const override { return {"--stray-every", "1"}; }
};

TEST_F(StrayBytesOnSim, AValueCutShortIsReadAgainOnceNotAfterEveryAnswer) {
    ASSERT_NO_FATAL_FAILURE(StartAndLoad());
    EventLoop::RunFor(std::chrono::seconds(10));
    const SimLog log = m_sim->ReadLog();
    const std::vector<test::SimRxFrame> reads = log.ReceivedWith(cmd::RegisterRead);
    // The connect's read of the unit identity, and that read once again.
    EXPECT_GE(reads.size(), 1u);
    EXPECT_LE(reads.size(), 2u) << test::DescribeFrames(log);
    for (const test::SimRxFrame& read : reads) {
        EXPECT_EQ(read.bytes, test::ReadFrame(addr::UnitIdentity));
    }
    EXPECT_TRUE(m_tool->Logic().Connected());
    EXPECT_EQ(m_tool->Logic().Model().unitTypeCode, 1);
}

}  // namespace
}  // namespace vorn
