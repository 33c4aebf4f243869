#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "E2eSupport.h"
#include "EventLoop.h"
#include "SimLog.h"
#include "SimProcess.h"
#include "wire/Codes.h"

// How vorn-manager starts as a process: what it says without a window, and where it keeps
// init.cfg when it was not started from a folder that holds one (as from a desktop entry).
namespace vorn {
namespace {

using test::EventLoop;
using test::kPatience;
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

struct Ended {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    std::string out;
    std::string err;
};

// The tool in `folder`, with its home in there too, run to its end.
Ended RunTool(const QTemporaryDir& folder, const QStringList& arguments, bool offscreen) {
    QProcess tool;
    tool.setWorkingDirectory(folder.path());
    tool.setProcessEnvironment(
        test::ToolEnvironment(folder.filePath(QStringLiteral("home")), offscreen));
    tool.start(QStringLiteral(VORN_MANAGER_PATH), arguments);
    Ended ended;
    if (!tool.waitForStarted(5000)) return ended;
    // waitForFinished may return early (an error on a pipe, or an end it saw while starting):
    // the process's state decides, within the patience.
    QElapsedTimer waited;
    waited.start();
    while (tool.state() != QProcess::NotRunning && waited.elapsed() < kPatience.count()) {
        tool.waitForFinished(100);
    }
    if (tool.state() != QProcess::NotRunning) {
        tool.kill();
        tool.waitForFinished(5000);
        return ended;
    }
    ended.status = tool.exitStatus();
    ended.code = tool.exitCode();
    ended.out = tool.readAllStandardOutput().toStdString();
    ended.err = tool.readAllStandardError().toStdString();
    return ended;
}

// Everything under a folder, for failure messages and to see that nothing was written.
QStringList FilesUnder(const QString& folder) {
    QStringList files;
    const QDir dir(folder);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir() && !entry.isSymLink())
            files += FilesUnder(entry.filePath());
        else
            files += entry.filePath();
    }
    return files;
}

TEST(ToolStart, TellsItsVersionWithoutADisplay) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* option : {"--version", "-v"}) {
        const Ended ended = RunTool(folder, {QString::fromLatin1(option)}, false);
        EXPECT_EQ(ended.status, QProcess::NormalExit) << option;
        EXPECT_EQ(ended.code, 0) << option << ended.err;
        EXPECT_EQ(ended.out, std::string("vorn-manager ") + VORN_PROJECT_VERSION + "\n") << option;
        EXPECT_EQ(ended.err, "") << option;
    }
}

TEST(ToolStart, WithoutADisplaySaysWhyAndEndsWithUsageStatusInsteadOfAborting) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("--device-format"), QStringLiteral("/x%d")}}) {
        const Ended ended = RunTool(folder, arguments, false);
        EXPECT_EQ(ended.status, QProcess::NormalExit) << ended.err;
        EXPECT_EQ(ended.code, 2) << ended.err;
        EXPECT_NE(ended.err.find("no display"), std::string::npos) << ended.err;
        EXPECT_NE(ended.err.find("QT_QPA_PLATFORM"), std::string::npos) << ended.err;
        EXPECT_EQ(ended.out, "");
    }
    EXPECT_TRUE(FilesUnder(folder.path()).isEmpty())
        << FilesUnder(folder.path()).join(QLatin1Char(' ')).toStdString();
}

// Started from a folder without init.cfg, the tool reads the port from the user's configuration
// folder and writes it back there: port 9 there, and port 9 is a second link to the simulated
// unit, while the default port 5 would have been the first.
TEST(ToolStart, KeepsThePortInTheConfigurationFolderWhenTheStartFolderHasNoInitCfg) {
    test::SimProcess sim;
    ASSERT_TRUE(sim.Start()) << sim.Error();
    const QString port9 = QString::fromStdString(sim.Folder()) + QStringLiteral("/COM9");
    ASSERT_TRUE(QFile::link(QString::fromStdString(sim.LinkPath()), port9));
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString home = work.filePath(QStringLiteral("home"));
    const QString config = home + QStringLiteral("/.config/vorn-manager");
    ASSERT_TRUE(QDir().mkpath(config));
    const QString remembered = config + QStringLiteral("/init.cfg");
    ASSERT_TRUE(WriteAll(remembered, "PORT 9"));

    QProcess tool;
    tool.setWorkingDirectory(work.path());
    tool.setProcessEnvironment(test::ToolEnvironment(home, true));
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.start(QStringLiteral(VORN_MANAGER_PATH),
               {QStringLiteral("--device-format"), QString::fromStdString(sim.DeviceFormat())});
    ASSERT_TRUE(tool.waitForStarted(5000)) << tool.errorString().toStdString();
    // Written when the port opened, before the connect's frames go out.
    const bool loaded = test::RunUntilLog(
        sim, [](const SimLog& log) { return log.SentCount(rsp::MemoryBlock) > 0; }, kPatience);
    tool.terminate();
    EXPECT_TRUE(
        EventLoop::RunUntil([&] { return tool.state() == QProcess::NotRunning; }, kPatience));
    ASSERT_TRUE(loaded) << test::LogTail(sim);

    EXPECT_EQ(ReadAll(remembered), "COMPORT=  9");
    EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("init.cfg"))))
        << "the start folder had none, and gets none";
    EXPECT_EQ(sim.Stop(), 0) << sim.Output();
}

}  // namespace
}  // namespace vorn
