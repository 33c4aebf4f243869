#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliArguments.h"
#include "cli/CliRun.h"
#include "cli/FileOutputStream.h"
#include "cli/OutputWriter.h"
#include "cli/qt/QtCliLoop.h"
#include "cli/qt/StandardStreams.h"
#include "files/LanguageChoice.h"
#include "link/RememberedFile.h"
#include "qt/QtFiles.h"
#include "qt/QtFrameLogTap.h"
#include "qt/QtLanguage.h"
#include "qt/QtSerialPort.h"

int main(int argc, char** argv) {
    using namespace vorn;
    using namespace vorn::cli;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const ParsedArguments parsed = ParseArguments(arguments);
    if (!parsed.options) {
        if (parsed.exit != ExitCode::Success) {
            std::fputs(parsed.message.c_str(), stderr);
            return Status(parsed.exit);
        }
        // The help or the version, asked for on stdout: lost there, it is not a success.
        FileOutputStream out(stdout);
        FileOutputStream err(stderr);
        OutputWriter writer(out, err, StdoutIsStderr());
        writer.WriteText(parsed.message);
        return Status(writer.Exit(parsed.exit));
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vorn-cli"));
    // --lang, else the language the window's menu remembers.
    Language language = Language::Given;
    if (parsed.options->language) {
        language = *parsed.options->language;
    } else if (const auto file = remembered_file::InConfigFolder(
                   LanguageChoice::FileName, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))) {
        language = LanguageChoice::ReadRemembered(*file);
    }
    QtLanguage::Use(language);
    QtFiles files;
    std::vector<QtSerialPort*> ports;  // the run's, in command line order
    CliRun run(*parsed.options, files, [&ports] {
        auto port = std::make_unique<QtSerialPort>();
        ports.push_back(port.get());
        return port;
    });
    // Every unit's frame log file is opened before any port, so a run that cannot keep its log
    // sends nothing. The taps go before the run that owns the ports and the logs.
    std::vector<std::unique_ptr<QtFrameLogTap>> taps;
    for (std::size_t unit = 0; unit < run.Units(); ++unit) {
        const std::optional<std::string> file = run.FrameLogFile(unit);
        if (!file) continue;
        taps.push_back(std::make_unique<QtFrameLogTap>(*ports[unit], *run.Frames(unit)));
        if (!taps.back()->OpenFile(*file)) {
            std::fprintf(stderr, "vorn-cli: cannot open the frame log file %s\n", file->c_str());
            return Status(ExitCode::NotWritten);
        }
    }
    QtCliLoop loop(run);
    return loop.Exec();
}
