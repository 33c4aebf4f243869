/*
 * Checks how a simulator command line turns into options, without starting a simulator. Parse
 * takes the arguments and an error text and gives back a result that holds the options or is
 * empty. The accepted lines are compared field by field in the units the options are kept in. The
 * refused ones must come back empty, and help must work without the otherwise required link.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "SimOptions.h"

namespace vorn::sim {
namespace {

TEST(SimOptions, ReadsEveryOption) {
    std::string error;
    // Both versions are read as hexadecimal, with or without the prefix: "0x123456" and "10203"
    // become 0x123456 and 0x010203.
    const auto options = SimOptions::Parse({"--link",
                                            "/tmp/x/COM5",
                                            "--unit-type",
                                            "5",
                                            "--os-version",
                                            "0x123456",
                                            "--ip-version",
                                            "10203",
                                            "--strict",
                                            "--log",
                                            "/tmp/x/log",
                                            "--silent-after",
                                            "2.5",
                                            "--stray-every",
                                            "3",
                                            "--drop-every",
                                            "4",
                                            "--hangup-after",
                                            "1",
                                            "--replug-after",
                                            "0.2",
                                            "--no-final-progress",
                                            "--control",
                                            "/tmp/x/control",
                                            "--log-limit",
                                            "512K"},
                                           error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->linkPath, "/tmp/x/COM5");
    EXPECT_EQ(options->logPath, "/tmp/x/log");
    EXPECT_EQ(options->unit.unitType, 5);
    EXPECT_EQ(options->unit.osVersion, 0x123456u);
    EXPECT_EQ(options->unit.ipVersion, 0x010203u);
    EXPECT_TRUE(options->unit.strict);
    // The silence is given in seconds and kept in microseconds, so 2.5 becomes 2,500,000. The
    // hang-up and replug times below stay in seconds.
    EXPECT_EQ(options->unit.silentAfterUs, 2'500'000);
    EXPECT_EQ(options->unit.strayEvery, 3);
    EXPECT_EQ(options->unit.dropEvery, 4);
    EXPECT_DOUBLE_EQ(options->hangupAfterS, 1.0);
    EXPECT_DOUBLE_EQ(options->replugAfterS, 0.2);
    EXPECT_TRUE(options->unit.noFinalProgress);
    EXPECT_EQ(options->controlPath, "/tmp/x/control");
    // K multiplies by 1024, so 512K is 524,288 bytes.
    EXPECT_EQ(options->logLimitBytes, 512u * 1024);
}

TEST(SimOptions, TheLogLimitIsBytesKibibytesOrMebibytesAndCapsTheLogByDefault) {
    std::string error;
    const auto plain = SimOptions::Parse({"--link", "L"}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->logLimitBytes, SimOptions::kDefaultLogLimitBytes);
    EXPECT_GT(plain->logLimitBytes, 0u) << "a simulator left running keeps a bounded log";
    // Zero is a valid limit, and a number without a suffix counts bytes. 3M is 3 times 2 to the
    // 20th, which is 3,145,728.
    const std::pair<const char*, std::uint64_t> sizes[] = {
        {"0", 0}, {"4096", 4096}, {"2K", 2048}, {"3M", 3u << 20}};
    for (const auto& [text, bytes] : sizes) {
        const auto options = SimOptions::Parse({"--link", "L", "--log-limit", text}, error);
        ASSERT_TRUE(options) << text << ": " << error;
        EXPECT_EQ(options->logLimitBytes, bytes) << text;
    }
    // One text for each way to be wrong: nothing, a suffix without digits, a fraction, a sign, an
    // unknown suffix, a lower-case suffix, and a number beyond 64 bits.
    for (const char* text : {"", "K", "1.5M", "-1", "12G", "2k", "99999999999999999999"}) {
        EXPECT_FALSE(SimOptions::Parse({"--link", "L", "--log-limit", text}, error)) << text;
        EXPECT_NE(error.find("--log-limit"), std::string::npos) << error;
    }
    EXPECT_FALSE(SimOptions::Parse({"--link", "L", "--log-limit"}, error));
}

TEST(SimOptions, RefusesWhatTheUnitCannotBe) {
    // Each line breaks one rule. 16 needs a fifth bit. "1000000" is refused because it is read as
    // hexadecimal and needs 25 bits; as a decimal number it would fit into 24.
    const std::vector<std::vector<std::string>> refused = {
        {},                                    // no link
        {"--link"},                            // no value
        {"--link", "L", "--unit-type", "16"},  // 4 bits
        {"--link", "L", "--unit-type", "1x"},
        {"--link", "L", "--os-version", "1000000"},  // 24 bits
        {"--link", "L", "--ip-version", "xyz"},
        {"--link", "L", "--silent-after", "-1"},
        {"--link", "L", "--hangup-after", "soon"},
        {"--link", "L", "--stray-every", "0"},
        {"--link", "L", "--colour"},
    };
    for (const auto& arguments : refused) {
        // A fresh text for each line, so a message left by the line before cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(SimOptions::Parse(arguments, error)) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(error.empty());
    }
}

TEST(SimOptions, HelpDocumentsTheFactoryConfiguration) {
    std::string error;
    const auto options = SimOptions::Parse({"--help"}, error);
    // Help is accepted although no link is given, which is refused in any other case above.
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->help);
    const std::string help = SimOptions::HelpText();
    // Register values are looked for as the help prints them: 0x000003E8 is 1000, the factory
    // numerator behind CN2's ratio of 1000 / 7.
    for (const char* text :
         {"--hangup-after", "--no-final-progress", "--control", "SIGUSR1", "0x8044 = 0x000003E8",
          "0x8000 = 0x120D1523", "TOTAL rx_bytes=", "--log-limit", "LATE gap_us=", "late_reads="})
        EXPECT_NE(help.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace vorn::sim
