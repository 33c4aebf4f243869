#include "app/qt/CVORNApp.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/qt/AppAssembly.h"
#include "app/qt/CommandLine.h"
#include "app/qt/HelpLocation.h"
#include "app/qt/SkinLook.h"
#include "files/LanguageChoice.h"
#include "link/PortMemory.h"
#include "link/RememberedFile.h"
#include "qt/QtStopSignals.h"
#include "qt/QtWindowHost.h"

namespace vorn {

int CVORNApp::Run(int argc, char** argv) {
    // Help and the version need no display: answered before the window system is asked for one.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool help = a == "-h" || a == "--help" || a == "-?";
        if (help || a == "-v" || a == "--version") {
            const QCoreApplication core(argc, argv);
            const char* asked = help ? "--help" : "--version";
            std::fputs(CommandLine::Parse({argv[0], asked}).message.c_str(), stdout);
            return 0;
        }
    }
    // Without a display Qt would abort; say why instead.
    const std::vector<std::string> given(argv, argv + argc);
    if (!CommandLine::HasDisplay(given, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                 std::getenv("QT_QPA_PLATFORM"))) {
        std::fputs(CommandLine::NoDisplayMessage, stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorn-manager"));
    QApplication::setApplicationVersion(QString::fromStdString(CommandLine::Version()));

    std::vector<std::string> arguments;
    for (const QString& a : QApplication::arguments()) arguments.push_back(a.toStdString());
    const CommandLine::Parsed parsed = CommandLine::Parse(arguments);
    if (!parsed.options) {
        std::fputs(parsed.message.c_str(), parsed.exitStatus == 0 ? stdout : stderr);
        return parsed.exitStatus;
    }

    // exit(), not quit(): it leaves every running loop, a modal box's included.
    const auto stopOnSignals = StopOnSignals([] { QCoreApplication::exit(0); });
    SkinLook::Install();
    AppOptions options = *parsed.options;
    options.helpFile = HelpLocation::ForThisProgram();
    // The start folder's init.cfg when there is one, else the user's configuration folder's.
    std::error_code ec;
    options.rememberedPortFile =
        PortMemory::RememberedFile(std::filesystem::exists(PortMemory::FileName, ec),
                                   std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))
            .string();
    // The language menu's choice lives in the user's configuration folder only.
    if (const auto file = remembered_file::InConfigFolder(
            LanguageChoice::FileName, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))) {
        options.languageFile = file->string();
        if (!options.language) options.language = LanguageChoice::ReadRemembered(*file);
    }
    AppAssembly tool(std::move(options));
    QObject::connect(&tool.MainWindow().window(), &QDialog::finished, &app, &QApplication::quit);
    if (!tool.Start()) return 0;
    app.exec();
    return 0;
}

}  // namespace vorn
