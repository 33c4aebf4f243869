#include "app/qt/CommandLine.h"

#include <QCommandLineParser>
#include <QStringList>

#include "files/LanguageChoice.h"
#include "link/DeviceRule.h"

#ifndef VORN_VERSION
#define VORN_VERSION "unknown"
#endif

namespace vorn {

namespace {

bool IsSet(const char* variable) {
    return variable && *variable != '\0';
}

}  // namespace

std::string CommandLine::Version() {
    return VORN_VERSION;
}

bool CommandLine::HasDisplay(const std::vector<std::string>& arguments, const char* display,
                             const char* waylandDisplay, const char* qpaPlatform) {
    if (IsSet(display) || IsSet(waylandDisplay) || IsSet(qpaPlatform)) return true;
    // Qt's own option, with its value after it; arguments[0] is the program.
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
        if ((arguments[i] == "-platform" || arguments[i] == "--platform") &&
            !arguments[i + 1].empty())
            return true;
    }
    return false;
}

CommandLine::Parsed CommandLine::Parse(const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& a : arguments) list << QString::fromStdString(a);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Service tool for the VORN-1000 unit."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("The version."));
    parser.addOption(version);
    const QCommandLineOption format(
        QStringLiteral("device-format"),
        QStringLiteral("Device of a port number instead of the built-in rule; one %d, the port "
                       "number (for example /tmp/vorn/COM%d)."),
        QStringLiteral("FORMAT"));
    parser.addOption(format);
    const QCommandLineOption frameLog(
        QStringLiteral("frame-log"),
        QStringLiteral("Append every frame sent and received to FILE, one line each, with its "
                       "time, its words, its hex and the gap before each byte sent."),
        QStringLiteral("FILE"));
    parser.addOption(frameLog);
    const QCommandLineOption lang(
        QStringLiteral("lang"),
        QStringLiteral("The texts' language for this run: ko (the given texts, Korean questions) "
                       "or en (English); without it the language chosen in the window's menu."),
        QStringLiteral("CODE"));
    parser.addOption(lang);

    Parsed parsed;
    if (!parser.parse(list)) {
        parsed.message = parser.errorText().toStdString() + "\n" + parser.helpText().toStdString();
        parsed.exitStatus = 2;
        return parsed;
    }
    if (parser.isSet(help)) {
        parsed.message = parser.helpText().toStdString();
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.message = "vorn-manager " + Version() + "\n";
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty()) {
        parsed.message =
            "Unexpected argument: " + parser.positionalArguments().front().toStdString() + "\n" +
            parser.helpText().toStdString();
        parsed.exitStatus = 2;
        return parsed;
    }
    AppOptions options;
    if (parser.isSet(format)) {
        const std::string value = parser.value(format).toStdString();
        // The format names a device; it is expanded by the tool itself, never by printf.
        if (!DeviceRule::IsValidFormat(value)) {
            parsed.message =
                "--device-format needs exactly one %d (and %% for a percent sign): " + value + "\n";
            parsed.exitStatus = 2;
            return parsed;
        }
        options.deviceFormat = value;
    }
    if (parser.isSet(frameLog)) options.frameLogFile = parser.value(frameLog).toStdString();
    if (parser.isSet(lang)) {
        const std::string value = parser.value(lang).toStdString();
        options.language = LanguageChoice::FromCode(value);
        if (!options.language) {
            parsed.message = "--lang is ko or en: " + value + "\n";
            parsed.exitStatus = 2;
            return parsed;
        }
    }
    parsed.options = std::move(options);
    return parsed;
}

}  // namespace vorn
