/*
 * Takes the program from its raw arguments to its exit status. A help request is answered first;
 * otherwise the arguments are parsed, the skin is installed, the tool is assembled and the event
 * loop runs until the window finishes or a stop signal arrives.
 */
#include "app/qt/CVORNApp.h"

#include <QApplication>
#include <cstdio>
#include <memory>
#include <string_view>

#include "app/qt/AppAssembly.h"
#include "app/qt/CommandLine.h"
#include "app/qt/SkinLook.h"
#include "platform/qt/QtStopSignals.h"
#include "platform/qt/QtWindowHost.h"

namespace vorn {

int CVORNApp::Run(int argc, char** argv) {
    // Help needs no display: answer it before the window system is asked for one.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "-h" || a == "--help" || a == "-?") {
            const QCoreApplication core(argc, argv);
            std::fputs(CommandLine::Parse({argv[0], "--help"}).message.c_str(), stdout);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorn-manager"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));

    std::vector<std::string> arguments;
    // Read back from Qt rather than from argv, so options that QApplication consumes itself do not
    // reach the parser as unknown ones.
    for (const QString& a : QApplication::arguments()) arguments.push_back(a.toStdString());
    const CommandLine::Parsed parsed = CommandLine::Parse(arguments);
    if (!parsed.options) {
        std::fputs(parsed.message.c_str(), parsed.exitStatus == 0 ? stdout : stderr);
        return parsed.exitStatus;
    }

    // exit(), not quit(): it leaves every running loop, a modal box's included.
    const auto stopOnSignals = StopOnSignals([] { QCoreApplication::exit(0); });
    SkinLook::Install();
    // Declared after the QApplication, so its widgets are destroyed while the application object
    // still exists.
    AppAssembly tool(*parsed.options);
    QObject::connect(&tool.MainWindow().window(), &QDialog::finished, &app, &QApplication::quit);
    // A quit() before exec() has no effect, so entering the loop with an ended window would leave
    // it running.
    if (!tool.Start()) return 0;
    app.exec();
    return 0;
}

}  // namespace vorn
