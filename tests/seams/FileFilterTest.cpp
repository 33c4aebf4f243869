#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seams/FileFilter.h"

namespace vorn {
namespace {

TEST(FileFilters, EachTextIsKeptWordForWordBesideItsPatterns) {
    struct Case {
        const char* filter;
        std::vector<std::string> names;  // "text (patterns)", as the Qt dialog is given them
    };
    const Case cases[] = {
        {"Configration (*.comp) | *.comp| CSV (쉼표로 분리) | *.csv|",
         {"Configration (*.comp) (*.comp)", "CSV (쉼표로 분리) (*.csv)"}},
        {"CompTable (*.dat) | *.dat|", {"CompTable (*.dat) (*.dat)"}},
        // The text need not name the pattern that filters.
        {"RTL (*.txt)|*.rtl|", {"RTL (*.txt) (*.rtl)"}},
        {"Comp file|*.comp;*.csv|All files (*.*)|*.*||",
         {"Comp file (*.comp *.csv)", "All files (*.*) (*.*)"}},
        {"Points | *.comp *.csv ; *.txt|", {"Points (*.comp *.csv *.txt)"}},
        // A choice without patterns shows every file, one without text its patterns.
        {"Anything||", {"Anything (*)"}},
        {" | *.mem|", {"*.mem (*.mem)"}},
        {"", {}},
        {"||", {}},
        // A text without its pattern list is no choice.
        {"Lonely", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(NameFilters(c.filter), c.names) << c.filter;
}

TEST(FileFilters, TheTextAndThePatternsArePartsOfTheirOwn) {
    const std::vector<FileFilter> choices =
        FileFilters("Configration (*.comp) | *.comp| CSV (쉼표로 분리) | *.csv;*.txt|");
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].text, "Configration (*.comp)");
    EXPECT_EQ(choices[0].patterns, std::vector<std::string>{"*.comp"});
    EXPECT_EQ(choices[1].text, "CSV (쉼표로 분리)");
    EXPECT_EQ(choices[1].patterns, (std::vector<std::string>{"*.csv", "*.txt"}));
}

TEST(SaveExtension, ComesFromTheFirstPatternOfTheFirstChoice) {
    struct Case {
        const char* filter;
        const char* extension;
    };
    const Case cases[] = {
        {"CompTable (*.dat) | *.dat|", ".dat"},
        {"Configration (*.comp) | *.comp| CSV (쉼표로 분리) | *.csv|", ".comp"},
        {"Points|*.mem;*.comp|", ".mem"},
        {"Position counts (*.csv) | *.csv|", ".csv"},
        // No single extension to add.
        {"All files|*|", ""},
        {"All files (*.*)|*.*|", ""},
        {"Some|*.d?t|", ""},
        {"Named|unit.dat|", ""},
        {"Dot|*.|", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveExtension(c.filter), c.extension) << c.filter;
}

}  // namespace
}  // namespace vorn
