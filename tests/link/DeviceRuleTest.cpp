/*
 * Checks how a port number becomes a device path, either through the fixed rule of a
 * default-constructed DeviceRule or through a format holding one %d, and which paths count as a
 * present device. FromFormat yields a rule for just those formats that IsValidFormat accepts, so
 * its optional has to be tested before use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "link/DeviceRule.h"

namespace vorn {
namespace {

TEST(DeviceRule, FixedRuleReachesOnBoardUsbAndCdcPorts) {
    // The suffix restarts in each range: 5 to 104 map to ttyUSB(n-5) and 105 to 204 to
    // ttyACM(n-105). Port 205 resumes ttyS at n-201, so 255 gives ttyS54, yet 300 gives ttyS299,
    // which is n-1. Zero and negative numbers give an empty path.
    const std::pair<int, const char*> cases[] = {
        {1, "/dev/ttyS0"},
        {4, "/dev/ttyS3"},
        {5, "/dev/ttyUSB0"},
        {12, "/dev/ttyUSB7"},
        {104, "/dev/ttyUSB99"},
        {105, "/dev/ttyACM0"},
        {204, "/dev/ttyACM99"},
        {205, "/dev/ttyS4"},
        {255, "/dev/ttyS54"},
        {300, "/dev/ttyS299"},
        {0, ""},
        {-7, ""},
    };
    const DeviceRule rule;
    for (const auto& [port, device] : cases) EXPECT_EQ(rule.DeviceFor(port), device) << port;
    EXPECT_FALSE(rule.UsesFormat());
}

TEST(DeviceRule, FormatNeedsExactlyOneNumberAndNoOtherConversion) {
    // A doubled percent sign is literal text and not a number, so "COM%%d" fails for having none.
    // A width or a length modifier is refused too.
    const std::pair<const char*, bool> cases[] = {
        {"/tmp/vorn/COM%d", true}, {"%d", true},      {"/tmp/100%%/COM%d", true},
        {"/dev/ttyS", false},      {"%d%d", false},   {"/tmp/%s/COM%d", false},
        {"COM%d%n", false},        {"COM%5d", false}, {"COM%ld", false},
        {"COM%d%", false},         {"", false},       {"COM%%d", false},
    };
    for (const auto& [format, valid] : cases) {
        EXPECT_EQ(DeviceRule::IsValidFormat(format), valid) << format;
        EXPECT_EQ(DeviceRule::FromFormat(format).has_value(), valid) << format;
    }
}

TEST(DeviceRule, FormatReplacesTheRule) {
    const auto rule = DeviceRule::FromFormat("/tmp/100%%/COM%d");
    ASSERT_TRUE(rule);
    EXPECT_TRUE(rule->UsesFormat());
    EXPECT_EQ(rule->DeviceFor(5), "/tmp/100%/COM5");
    EXPECT_EQ(rule->DeviceFor(255), "/tmp/100%/COM255");
    // Unlike the fixed rule, a format also accepts a negative number.
    EXPECT_EQ(rule->DeviceFor(-1), "/tmp/100%/COM-1");
}

TEST(DeviceRule, PresentMeansACharacterDeviceDirectlyOrThroughALink) {
    TempFolder folder;
    const auto plain = folder.path() / "plain";
    std::ofstream(plain) << "x";
    const auto link = folder.path() / "COM5";
    // /dev/null is a character device that needs no hardware.
    std::filesystem::create_symlink("/dev/null", link);
    const auto dangling = folder.path() / "COM6";
    std::filesystem::create_symlink(folder.path() / "nothing", dangling);

    EXPECT_TRUE(DeviceRule::DevicePresent("/dev/null"));
    EXPECT_TRUE(DeviceRule::DevicePresent(link.string()));
    EXPECT_FALSE(DeviceRule::DevicePresent(plain.string()));
    EXPECT_FALSE(DeviceRule::DevicePresent(dangling.string()));
    EXPECT_FALSE(DeviceRule::DevicePresent(folder.path().string()));
    EXPECT_FALSE(DeviceRule::DevicePresent(""));
}

}  // namespace
}  // namespace vorn
