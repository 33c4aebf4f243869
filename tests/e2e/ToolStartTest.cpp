#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "SimProcess.h"
#include "ToolProcess.h"

// How vorn-manager starts as a process: what it says without a window, and where it keeps
// init.cfg when it was not started from a folder that holds one (as from a desktop entry).
namespace vorn {
namespace {

using test::ToolProcess;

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
    test::ChildExit exit;
    std::string out;
    std::string err;
};

// The tool in `folder`, with its home in there too, run to its end (killed after the patience).
Ended RunTool(const QTemporaryDir& folder, const std::vector<std::string>& arguments,
              ToolProcess::Display display) {
    ToolProcess tool(folder.path().toStdString(),
                     folder.filePath(QStringLiteral("home")).toStdString(), display);
    Ended ended;
    if (!tool.Start(arguments)) return ended;
    ended.exit = tool.Process().End();
    ended.out = tool.Process().Out();
    ended.err = tool.Process().Err();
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
        const Ended ended = RunTool(folder, {option}, ToolProcess::Display::None);
        EXPECT_TRUE(ended.exit.exited) << option << " " << ended.exit.Describe();
        EXPECT_EQ(ended.exit.code, 0) << option << ended.err;
        EXPECT_EQ(ended.out, std::string("vorn-manager ") + VORN_PROJECT_VERSION + "\n") << option;
        EXPECT_EQ(ended.err, "") << option;
    }
}

TEST(ToolStart, WithoutADisplaySaysWhyAndEndsWithUsageStatusInsteadOfAborting) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"--device-format", "/x%d"}}) {
        const Ended ended = RunTool(folder, arguments, ToolProcess::Display::None);
        EXPECT_TRUE(ended.exit.exited) << ended.exit.Describe() << " " << ended.err;
        EXPECT_EQ(ended.exit.code, 2) << ended.err;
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

    ToolProcess tool(work.path().toStdString(), home.toStdString());
    // Written when the port opened, before the connect's frames go out.
    const bool loaded = tool.StartOnAndLoad(sim);
    EXPECT_TRUE(tool.Terminate()) << tool.Output();
    ASSERT_TRUE(loaded) << tool.Error();

    EXPECT_EQ(ReadAll(remembered), "COMPORT=  9");
    EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("init.cfg"))))
        << "the start folder had none, and gets none";
    EXPECT_EQ(sim.Stop(), 0) << sim.Output();
}

}  // namespace
}  // namespace vorn
