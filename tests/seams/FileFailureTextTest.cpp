#include <gtest/gtest.h>

#include <string>

#include "seams/IFiles.h"

namespace vorn {
namespace {

// The one text of each file failure, as the boxes show it after the command's own message.
TEST(FileFailureText, EachFailureHasItsText) {
    const struct {
        FileFailure failure;
        const char* detail;
        const char* text;
    } rows[] = {
        {FileFailure::None, "", ""},
        {FileFailure::CannotOpen, "No such file or directory",
         "Cannot open /t/unit.dat (No such file or directory)"},
        {FileFailure::IsFolder, "", "Cannot open /t/unit.dat: it is a folder"},
        {FileFailure::NotAFile, "", "Cannot open /t/unit.dat: it is not a file"},
        {FileFailure::CannotRead, "Input/output error",
         "Cannot read /t/unit.dat (Input/output error)"},
        {FileFailure::CannotWrite, "No space left on device",
         "Cannot write /t/unit.dat (No space left on device)"},
        // Without the system's text the parentheses are left out.
        {FileFailure::CannotRead, "", "Cannot read /t/unit.dat"},
        {FileFailure::CannotWrite, "", "Cannot write /t/unit.dat"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(FileFailureText(r.failure, "/t/unit.dat", r.detail), r.text) << r.text;
    }
}

}  // namespace
}  // namespace vorn
