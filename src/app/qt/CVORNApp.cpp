#include "app/qt/CVORNApp.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>

#include "app/qt/AppAssembly.h"
#include "app/qt/CommandLine.h"
#include "app/qt/SkinLook.h"
#include "platform/qt/QtWindowHost.h"

namespace vorn {
namespace {

int g_stopPipe[2] = {-1, -1};

void OnStopSignal(int) {
    // Only what a signal handler may do; the window thread ends the run.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_stopPipe[1], &byte, 1);
    errno = saved;
}

// SIGTERM (a logout, kill) and SIGINT (Ctrl-C) end the run the way closing the window does, so
// the port is closed on the way out, also while a message box is open. Null if unavailable.
std::unique_ptr<QSocketNotifier> StopOnSignals() {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_stopPipe) != 0) return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(g_stopPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(g_stopPipe[0], &byte, 1);
        // exit(), not quit(): it leaves every running loop, a modal box's included.
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return notifier;
}

}  // namespace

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
    for (const QString& a : QApplication::arguments()) arguments.push_back(a.toStdString());
    const CommandLine::Parsed parsed = CommandLine::Parse(arguments);
    if (!parsed.options) {
        std::fputs(parsed.message.c_str(), parsed.exitStatus == 0 ? stdout : stderr);
        return parsed.exitStatus;
    }

    const auto stopOnSignals = StopOnSignals();
    SkinLook::Install();
    AppAssembly tool(*parsed.options);
    QObject::connect(&tool.MainWindow().window(), &QDialog::finished, &app, &QApplication::quit);
    if (!tool.Start()) return 0;
    app.exec();
    return 0;
}

}  // namespace vorn
