/*
 * Checks how CommandLine::Parse takes --frame-log: absent, with the path as the next argument,
 * with the path joined by an equals sign, named in the help text, and refused when no path
 * follows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/qt/CommandLine.h"

namespace vorn {
namespace {

TEST(FrameLogOption, NamesTheFileTheFramesGoTo) {
    const auto none = CommandLine::Parse({"vorn-manager"});
    ASSERT_TRUE(none.options);
    EXPECT_FALSE(none.options->frameLogFile);

    // Another option follows the path, so the parser must take exactly one argument as the value
    // and carry on with the next.
    const auto spaced = CommandLine::Parse(
        {"vorn-manager", "--frame-log", "/tmp/frames.log", "--device-format", "/tmp/COM%d"});
    ASSERT_TRUE(spaced.options);
    EXPECT_EQ(spaced.options->frameLogFile, "/tmp/frames.log");
    EXPECT_EQ(spaced.options->deviceFormat, "/tmp/COM%d");

    const auto joined = CommandLine::Parse({"vorn-manager", "--frame-log=frames.log"});
    ASSERT_TRUE(joined.options);
    EXPECT_EQ(joined.options->frameLogFile, "frames.log");

    const auto help = CommandLine::Parse({"vorn-manager", "--help"});
    EXPECT_NE(help.message.find("--frame-log"), std::string::npos);
}

TEST(FrameLogOption, WithoutAFileItIsRefused) {
    const auto parsed = CommandLine::Parse({"vorn-manager", "--frame-log"});
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitStatus, 2);
}

}  // namespace
}  // namespace vorn
