#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliArguments.h"
#include "cli/CliRun.h"
#include "cli/qt/QtCliLoop.h"
#include "platform/qt/QtFiles.h"
#include "platform/qt/QtSerialPort.h"

int main(int argc, char** argv) {
    using namespace vorn;
    using namespace vorn::cli;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const ParsedArguments parsed = ParseArguments(arguments);
    if (!parsed.options) {
        std::fputs(parsed.message.c_str(), parsed.exit == ExitCode::Success ? stdout : stderr);
        return Status(parsed.exit);
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vorn-cli"));
    QtFiles files;
    CliRun run(*parsed.options, files, [] { return std::make_unique<QtSerialPort>(); });
    QtCliLoop loop(run);
    return loop.Exec();
}
