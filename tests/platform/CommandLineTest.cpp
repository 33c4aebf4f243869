/*
 * Feeds argument vectors, program name first, to CommandLine::Parse and checks the two shapes of
 * its result: options when the arguments are accepted, or no options but an exit status and a
 * message. A request for help and a refusal both take the second shape and differ in the status, 0
 * against 2.
 */
#include <gtest/gtest.h>

#include "app/qt/CommandLine.h"

namespace vorn {
namespace {

TEST(CommandLineTest, DeviceFormatAndHelp) {
    const auto plain = CommandLine::Parse({"vorn-manager"});
    ASSERT_TRUE(plain.options);
    EXPECT_FALSE(plain.options->deviceFormat);

    const auto format = CommandLine::Parse({"vorn-manager", "--device-format", "/tmp/vorn/COM%d"});
    ASSERT_TRUE(format.options);
    EXPECT_EQ(format.options->deviceFormat, "/tmp/vorn/COM%d");

    const auto joined = CommandLine::Parse({"vorn-manager", "--device-format=/dev/ttyV%d"});
    ASSERT_TRUE(joined.options);
    EXPECT_EQ(joined.options->deviceFormat, "/dev/ttyV%d");

    const auto help = CommandLine::Parse({"vorn-manager", "--help"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.message.find("--device-format"), std::string::npos);
}

TEST(CommandLineTest, RefusesWhatCannotNameADevice) {
    // Each row needs its own last argument, since that is what a failed check prints: "9600"
    // points to the unknown option, "extra" to the stray word.
    const std::vector<std::vector<std::string>> refused{
        {"vorn-manager", "--device-format", "/tmp/vorn/COM"},    // no %d
        {"vorn-manager", "--device-format", "/tmp/%d/COM%d"},    // two
        {"vorn-manager", "--device-format", "/tmp/vorn/COM%s"},  // not a number
        {"vorn-manager", "--device-format"},                     // no value
        {"vorn-manager", "--speed", "9600"},                     // unknown option
        {"vorn-manager", "extra"},
    };
    for (const auto& args : refused) {
        const auto parsed = CommandLine::Parse(args);
        EXPECT_FALSE(parsed.options) << args.back();
        EXPECT_EQ(parsed.exitStatus, 2) << args.back();
        EXPECT_FALSE(parsed.message.empty());
    }
}

}  // namespace
}  // namespace vorn
