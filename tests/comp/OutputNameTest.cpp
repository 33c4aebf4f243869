/*
 * Pins how a chosen save path becomes the final name: OutputFileName appends the extension of the
 * given kind of output unless the last path component already ends in it and is longer than it.
 * One table of cases covers report, point file and table memory outputs.
 */
#include <gtest/gtest.h>

#include <string>

#include "comp/OutputName.h"

namespace vorn {
namespace {

TEST(OutputName, TheExtensionIsAppendedUnlessTheNameEndsInItExactly) {
    struct Case {
        // Supplies the extension: the report and the point file both use .comp and the table
        // memory .mem, so a table memory name ending in .comp still gets .mem appended.
        const OutputFile* file;
        std::string chosen;
        std::string name;
    };
    const Case cases[] = {
        {&TableReportOutput, "/t/report", "/t/report.comp"},
        {&TableReportOutput, "/t/report.comp", "/t/report.comp"},
        {&TableReportOutput, "/t/report.COMP", "/t/report.COMP.comp"},  // case-sensitive
        {&TableReportOutput, ".comp", ".comp.comp"},  // not longer than the extension
        {&TableReportOutput, "a.comp", "a.comp"},
        {&TableReportOutput, "a.com", "a.com.comp"},
        {&TableReportOutput, "a.comp.txt", "a.comp.txt.comp"},
        {&PointFileOutput, "/t/points.comp", "/t/points.comp"},
        {&TableMemoryOutput, "/t/table", "/t/table.mem"},
        {&TableMemoryOutput, "/t/table.mem", "/t/table.mem"},
        {&TableMemoryOutput, "/t/table.Mem", "/t/table.Mem.mem"},
        {&TableMemoryOutput, ".mem", ".mem.mem"},
        {&TableMemoryOutput, "x.mem", "x.mem"},
        {&TableMemoryOutput, "/t/table.comp", "/t/table.comp.mem"},
        // The rule looks at the file name alone, not at the folders before it.
        {&TableReportOutput, "/home/u/.comp", "/home/u/.comp.comp"},
        {&TableReportOutput, "/home/u/a", "/home/u/a.comp"},
        {&TableReportOutput, "/home/u/a.comp", "/home/u/a.comp"},
        {&TableReportOutput, "dir.comp/a", "dir.comp/a.comp"},
        {&TableReportOutput, "dir/.comp", "dir/.comp.comp"},
        {&PointFileOutput, "/out/x.comp/.comp", "/out/x.comp/.comp.comp"},
        {&TableMemoryOutput, "/home/u/.mem", "/home/u/.mem.mem"},
        {&TableMemoryOutput, "tables.mem/dump", "tables.mem/dump.mem"},
        {&TableMemoryOutput, "a/x.mem", "a/x.mem"},
    };
    for (const Case& c : cases) {
        // The chosen name is printed on a failure because the loop sets no trace to tell the rows
        // apart; EXPECT lets the remaining rows run.
        EXPECT_EQ(OutputFileName(c.chosen, *c.file), c.name) << c.chosen;
    }
}

}  // namespace
}  // namespace vorn
