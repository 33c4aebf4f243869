/*
 * Checks how the arguments become either options or a message with an exit status. Parse gives
 * options for a run that should go on; help and version leave them empty with status 0, and
 * refused arguments leave them empty with status 2 and a message. HasDisplay is checked apart from
 * Parse, with the environment values handed in as plain strings, so no test depends on the
 * machine's own environment.
 */
#include <gtest/gtest.h>

#include "app/qt/CommandLine.h"

namespace vorn {
namespace {

TEST(CommandLineTest, DeviceFormatAndHelp) {
    const auto plain = CommandLine::Parse({"vorn-manager"});
    // Asserted rather than expected, since reading through empty options below would be undefined.
    ASSERT_TRUE(plain.options);
    EXPECT_FALSE(plain.options->deviceFormat);

    const auto format = CommandLine::Parse({"vorn-manager", "--device-format", "/tmp/vorn/COM%d"});
    ASSERT_TRUE(format.options);
    EXPECT_EQ(format.options->deviceFormat, "/tmp/vorn/COM%d");

    // The value may also be joined to its option with an equals sign, and must come out as it does
    // from two separate arguments.
    const auto joined = CommandLine::Parse({"vorn-manager", "--device-format=/dev/ttyV%d"});
    ASSERT_TRUE(joined.options);
    EXPECT_EQ(joined.options->deviceFormat, "/dev/ttyV%d");
    EXPECT_FALSE(joined.options->language);  // the remembered choice decides

    const auto english = CommandLine::Parse({"vorn-manager", "--lang", "en"});
    ASSERT_TRUE(english.options);
    EXPECT_EQ(english.options->language, Language::English);

    const auto help = CommandLine::Parse({"vorn-manager", "--help"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.message.find("--device-format"), std::string::npos);
}

TEST(CommandLineTest, VersionIsTheProjectsAndEndsTheRun) {
    // The expected version is a macro rather than a literal, so a new project version needs no
    // change here.
    EXPECT_EQ(CommandLine::Version(), VORN_PROJECT_VERSION);
    for (const char* option : {"--version", "-v"}) {
        const auto parsed = CommandLine::Parse({"vorn-manager", option});
        EXPECT_FALSE(parsed.options) << option;
        EXPECT_EQ(parsed.exitStatus, 0) << option;
        EXPECT_EQ(parsed.message, std::string("vorn-manager ") + VORN_PROJECT_VERSION + "\n");
    }
    const std::string help = CommandLine::Parse({"vorn-manager", "--help"}).message;
    // An option left out of the help text fails here under its own name.
    for (const char* option : {"--device-format", "--frame-log", "--lang", "--version", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(CommandLineTest, ADisplayIsOneOfTheThreeVariablesOrAPlatformArgument) {
    // In the three environment fields nullptr is a variable that is not set and "" one that is set
    // but empty; neither counts as a display.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* display;
        const char* wayland;
        const char* platform;
        bool hasDisplay;
    };
    const std::vector<std::string> plain{"vorn-manager"};
    // One non-empty variable is enough, even beside an empty one. The platform argument counts
    // only with a value after it, and the first argument is the program's name, so a "-platform"
    // there is not taken for the option.
    const std::vector<Case> cases{
        {"nothing", plain, nullptr, nullptr, nullptr, false},
        {"all empty", plain, "", "", "", false},
        {"X11", plain, ":0", nullptr, nullptr, true},
        {"Wayland", plain, nullptr, "wayland-0", nullptr, true},
        {"a chosen platform", plain, nullptr, nullptr, "offscreen", true},
        {"an empty DISPLAY beside Wayland", plain, "", "wayland-0", nullptr, true},
        {"-platform", {"vorn-manager", "-platform", "offscreen"}, nullptr, nullptr, nullptr, true},
        {"--platform", {"vorn-manager", "--platform", "minimal"}, nullptr, nullptr, nullptr, true},
        {"-platform without its value",
         {"vorn-manager", "-platform"},
         nullptr,
         nullptr,
         nullptr,
         false},
        {"the program named -platform", {"-platform", "x"}, nullptr, nullptr, nullptr, false},
        {"other options",
         {"vorn-manager", "--device-format", "/tmp/COM%d"},
         nullptr,
         nullptr,
         nullptr,
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandLine::HasDisplay(c.arguments, c.display, c.wayland, c.platform),
                  c.hasDisplay)
            << c.name;
    }
}

// A device format needs exactly one %d, the place of the port number: with none every port would
// get the same name, and a second one or a %s would not match the single number.
TEST(CommandLineTest, RefusesWhatCannotNameADevice) {
    const std::vector<std::vector<std::string>> refused{
        {"vorn-manager", "--device-format", "/tmp/vorn/COM"},    // no %d
        {"vorn-manager", "--device-format", "/tmp/%d/COM%d"},    // two
        {"vorn-manager", "--device-format", "/tmp/vorn/COM%s"},  // not a number
        {"vorn-manager", "--device-format"},                     // no value
        {"vorn-manager", "--speed", "9600"},                     // unknown option
        {"vorn-manager", "extra"},
        {"vorn-manager", "--lang", "de"},
    };
    for (const auto& args : refused) {
        const auto parsed = CommandLine::Parse(args);
        EXPECT_FALSE(parsed.options) << args.back();
        // Status 2 tells a refusal from help and version, which also return no options but end
        // with 0.
        EXPECT_EQ(parsed.exitStatus, 2) << args.back();
        EXPECT_FALSE(parsed.message.empty());
    }
}

}  // namespace
}  // namespace vorn
