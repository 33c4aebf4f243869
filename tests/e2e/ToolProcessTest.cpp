#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <vector>

#include "E2eSupport.h"
#include "LinePacing.h"
#include "SimLog.h"
#include "SimProcess.h"
#include "ToolProcess.h"
#include "wire/Codes.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;
using test::SimLog;

std::string ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The program as the operator starts it, in a folder of its own that holds an init.cfg, on the
// simulated unit's port: it connects and loads, remembers the port in that init.cfg (and not in
// the configuration folder), outlives a pulled cable and ends on SIGTERM through its normal exit,
// closing the port.
TEST(ToolProcess, ConnectsLoadsRemembersThePortSurvivesAPulledCableAndEndsOnSigterm) {
    test::SimProcess sim;
    ASSERT_TRUE(sim.Start()) << sim.Error();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString home = work.filePath(QStringLiteral("home"));
    ASSERT_TRUE(WriteAll(work.filePath(QStringLiteral("init.cfg")), "PORT 5\n"));

    test::ToolProcess tool(work.path().toStdString(), home.toStdString());
    ASSERT_TRUE(tool.StartOnAndLoad(sim)) << tool.Error();

    const SimLog log = sim.ReadLog();
    ASSERT_GE(log.received.size(), 3u) << test::DescribeFrames(log);
    EXPECT_EQ(test::FindConnectFrames(log), 0) << test::DescribeFrames(log);
    EXPECT_EQ(test::PacingFaults(log), "") << test::DescribeFrames(log) << test::LogTail(sim);
    EXPECT_EQ(log.SentCount(rsp::Identification), 1u);
    EXPECT_EQ(log.SentCount(rsp::RegisterValue), 1u);

    // Written when the port opened, byte for byte, without a line end, over the one there.
    EXPECT_EQ(ReadAll(work.filePath(QStringLiteral("init.cfg"))), "COMPORT=  5");
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("/.config/vorn-manager/init.cfg")));

    // "Load Complete!!" now waits for an OK nobody outside can give; the port still watches the
    // line and sees the hang-up. The tool may take its time over it, but must not end.
    ASSERT_TRUE(sim.PullCable()) << sim.Error();
    ASSERT_FALSE(tool.Process().WaitForExit(1500ms)) << "the tool ended after the pull:\n"
                                                     << tool.Output();
    ASSERT_TRUE(sim.PlugCable()) << sim.Error();
    ASSERT_FALSE(tool.Process().WaitForExit(500ms)) << tool.Output();

    ASSERT_TRUE(tool.Terminate()) << "the tool did not end on SIGTERM";
    EXPECT_TRUE(tool.Process().Exit().exited) << tool.Output();
    EXPECT_EQ(tool.Process().Exit().code, 0) << tool.Output();

    EXPECT_EQ(sim.Stop(), 0) << sim.Output();
    const SimLog final = sim.ReadLog();
    ASSERT_TRUE(final.totals.has_value()) << test::LogTail(sim);
    EXPECT_EQ(final.totals->violations, final.violations.size());
    // Only whole frames reached the unit: the tool ended between idle polls of one byte.
    std::uint64_t framed = 0;
    for (const test::SimRxFrame& frame : final.received) framed += frame.bytes.size();
    EXPECT_EQ(final.totals->rxBytes, framed);
    EXPECT_EQ(test::PacingFaults(final), "") << test::DescribeFrames(final);
}

}  // namespace
}  // namespace vorn
