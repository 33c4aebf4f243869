// vorn-screenshots [--sim PATH] [OUTPUT_FOLDER]: renders every screen of the tool, connected to
// vorn-sim, with the real skin, into PNG files (default folder docs/screenshots).
#include <QApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

#include "OwnQtSettings.h"
#include "ScreenTour.h"
#include "app/qt/SkinLook.h"

int main(int argc, char** argv) {
    // No display needed, and the same pixels on every machine.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorn-manager"));
    // The tour answers real file dialogs; their history stays out of the user's settings.
    const vorn::test::OwnQtSettings settings;

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    QString simPath = QApplication::applicationDirPath() + QStringLiteral("/vorn-sim");
    QString folder = QStringLiteral("docs/screenshots");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--sim") && i + 1 < arguments.size()) {
            simPath = arguments[++i];
        } else if (arguments[i] == QStringLiteral("--help") ||
                   arguments[i] == QStringLiteral("-h")) {
            std::puts("usage: vorn-screenshots [--sim PATH] [OUTPUT_FOLDER]");
            return 0;
        } else {
            folder = arguments[i];
        }
    }
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }

    vorn::SkinLook::Install();
    vorn::ScreenTour tour(folder, simPath);
    // Unit type 1: scale pitch presentation, picture set 0; 5: resolution, picture set 1.
    if (!tour.Run(1, true) || !tour.Run(5, false)) {
        std::fprintf(stderr, "vorn-screenshots: %s\n", qPrintable(tour.Error()));
        return 1;
    }
    std::printf("%lld pictures in %s\n", static_cast<long long>(tour.Written().size()),
                qPrintable(folder));
    return 0;
}
