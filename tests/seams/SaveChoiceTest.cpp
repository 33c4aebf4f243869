/*
 * Checks which file a chosen save name leads to and whether saving would replace one, then the
 * wording of the question put to the user. A set of names stands in for the disk, and the lookup
 * handed to ChooseSave records each name it is asked about.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "seams/SaveChoice.h"

namespace vorn {
namespace {

TEST(ChooseSave, AsksAboutTheFileTheToolWritesNotTheNameAsTyped) {
    struct Case {
        const char* chosen;
        // With its dot. A name that is nothing but the extension still gets it added:
        // "/home/u/.comp" becomes "/home/u/.comp.comp".
        const char* extension;
        std::set<std::string> existing;
        const char* name;
        bool replaces;
    };
    const Case cases[] = {
        // "unit" is written as "unit.dat": that file is the one replaced.
        {"/home/u/unit", ".dat", {"/home/u/unit.dat"}, "/home/u/unit.dat", true},
        {"/home/u/unit", ".dat", {"/home/u/unit"}, "/home/u/unit.dat", false},
        {"/home/u/unit.dat", ".dat", {"/home/u/unit.dat"}, "/home/u/unit.dat", true},
        {"/home/u/unit.dat", ".dat", {}, "/home/u/unit.dat", false},
        // The rule is case-sensitive: "a.DAT" is written as "a.DAT.dat".
        {"/t/a.DAT", ".dat", {"/t/a.DAT"}, "/t/a.DAT.dat", false},
        {"/t/a.DAT", ".dat", {"/t/a.DAT.dat"}, "/t/a.DAT.dat", true},
        {"/home/u/.comp", ".comp", {"/home/u/.comp"}, "/home/u/.comp.comp", false},
        {"/home/u/.comp", ".comp", {"/home/u/.comp.comp"}, "/home/u/.comp.comp", true},
        {"dump", ".mem", {"dump.mem"}, "dump.mem", true},
        // A filter without a single extension: the name as chosen.
        {"/t/any", "", {"/t/any"}, "/t/any", true},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so the last check sees this row's lookups alone.
        std::vector<std::string> looked;
        const SaveChoice choice = ChooseSave(c.chosen, c.extension, [&](const std::string& n) {
            looked.push_back(n);
            return c.existing.contains(n);
        });
        EXPECT_EQ(choice.name, c.name) << c.chosen;
        EXPECT_EQ(choice.replaces, c.replaces) << c.chosen;
        // Exactly one lookup, of the final name: also probing "/home/u/unit" before
        // "/home/u/unit.dat" would fail here, even with the right result.
        EXPECT_EQ(looked, std::vector<std::string>{c.name}) << c.chosen;
    }
}

TEST(ReplaceQuestion, NamesTheFileAlone) {
    EXPECT_EQ(ReplaceQuestion("/home/u/unit.dat"),
              "unit.dat already exists.\nDo you want to replace it?");
    // Without a folder to drop, the name is shown whole.
    EXPECT_EQ(ReplaceQuestion("dump.mem"), "dump.mem already exists.\nDo you want to replace it?");
}

}  // namespace
}  // namespace vorn
