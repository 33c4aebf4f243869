/*
 * Feeds control texts to the parser and compares what it makes of them: a one-line description of
 * the faults switched on and an optional dump path, or a refusal with an error text. Each row of
 * the table is one whole text, parsed on its own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FaultControl.h"

namespace vorn::sim {
namespace {

struct ControlCase {
    const char* name;
    const char* text;
    std::optional<std::string> described;  // nothing: refused
    std::optional<std::string> dumpPath;
};

class FaultControlText : public ::testing::TestWithParam<ControlCase> {};

TEST_P(FaultControlText, NamesTheFaultsThatAreOnAndRefusesTheRest) {
    std::string error;
    const std::optional<FaultControl> control = FaultControl::Parse(GetParam().text, error);
    if (!GetParam().described) {
        // The message is evaluated only when the expectation fails, which is when control holds a
        // value, so an empty optional is not dereferenced.
        EXPECT_FALSE(control) << control->Describe();
        EXPECT_FALSE(error.empty());
        return;
    }
    ASSERT_TRUE(control) << error;
    EXPECT_EQ(control->Describe(), *GetParam().described);
    EXPECT_EQ(control->dumpPath, GetParam().dumpPath);
}

// Blank lines, comments, extra spaces and CRLF endings are skipped, and a repeated count replaces
// the earlier one. A dump is not a fault, so its description stays "none". One bad line refuses
// the whole text: "silent" before "hang-up" does not survive.
INSTANTIATE_TEST_SUITE_P(
    Lines, FaultControlText,
    ::testing::Values(
        ControlCase{"empty", "", "none", std::nullopt},
        ControlCase{"every_fault", "silent\nstray-every 7\ndrop-every 13\nno-final-progress\n",
                    "silent stray-every 7 drop-every 13 no-final-progress", std::nullopt},
        ControlCase{"blanks_comments_and_crlf", "# soak\r\n\r\n  drop-every   5 \r\n",
                    "drop-every 5", std::nullopt},
        ControlCase{"dump_alone", "dump /tmp/x/memory.bin", "none", "/tmp/x/memory.bin"},
        ControlCase{"the_last_count_counts", "stray-every 3\nstray-every 9", "stray-every 9",
                    std::nullopt},
        ControlCase{"zero_count", "stray-every 0", std::nullopt, std::nullopt},
        ControlCase{"count_missing", "drop-every", std::nullopt, std::nullopt},
        ControlCase{"count_not_a_number", "drop-every 3x", std::nullopt, std::nullopt},
        ControlCase{"word_with_a_value", "silent 5", std::nullopt, std::nullopt},
        ControlCase{"dump_without_a_path", "dump", std::nullopt, std::nullopt},
        ControlCase{"unknown_word", "silent\nhang-up", std::nullopt, std::nullopt}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace vorn::sim
