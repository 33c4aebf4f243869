#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <vector>

#include "E2eSupport.h"
#include "EventLoop.h"
#include "LinePacing.h"
#include "SimLog.h"
#include "SimProcess.h"
#include "wire/Codes.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;
using test::EventLoop;
using test::kPatience;
using test::RunUntilLog;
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
    const QString output = work.filePath(QStringLiteral("output.txt"));
    const QString home = work.filePath(QStringLiteral("home"));
    ASSERT_TRUE(WriteAll(work.filePath(QStringLiteral("init.cfg")), "PORT 5\n"));

    QProcess tool;
    tool.setWorkingDirectory(work.path());
    tool.setProcessEnvironment(test::ToolEnvironment(home, true));
    // To a file, so a talkative tool never blocks on a full pipe.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.setStandardOutputFile(output);
    tool.start(QStringLiteral(VORN_MANAGER_PATH),
               {QStringLiteral("--device-format"), QString::fromStdString(sim.DeviceFormat())});
    ASSERT_TRUE(tool.waitForStarted(5000)) << tool.errorString().toStdString();

    ASSERT_TRUE(RunUntilLog(
        sim, [](const SimLog& log) { return log.SentCount(rsp::MemoryBlock) > 0; }, kPatience))
        << "the unit sent no memory block\n"
        << test::LogTail(sim) << "tool output:\n"
        << ReadAll(output);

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
    EventLoop::RunFor(1500ms);
    ASSERT_EQ(tool.state(), QProcess::Running) << "the tool ended after the pull:\n"
                                               << ReadAll(output);
    ASSERT_TRUE(sim.PlugCable()) << sim.Error();
    EventLoop::RunFor(500ms);
    ASSERT_EQ(tool.state(), QProcess::Running) << ReadAll(output);

    tool.terminate();
    ASSERT_TRUE(
        EventLoop::RunUntil([&] { return tool.state() == QProcess::NotRunning; }, kPatience))
        << "the tool did not end on SIGTERM";
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit) << ReadAll(output);
    EXPECT_EQ(tool.exitCode(), 0) << ReadAll(output);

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
