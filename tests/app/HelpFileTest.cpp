#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "app/HelpFile.h"

// Which file F1 opens: the .chm of the current folder when it is there, else the tool's own HTML
// help beside the program, else the .chm's name all the same; and F1 opens what was chosen.
namespace vorn::test {
namespace {

TEST(HelpFile, TheChmOfTheCurrentFolderComesFirstThenTheHtmlHelp) {
    const std::string folder = "/opt/vorn/bin";
    const std::string html = HelpFile::HtmlFor(folder);
    struct Row {
        const char* name;
        bool chm;
        bool html;
        std::string opened;
    };
    const std::vector<Row> rows{
        {"both", true, true, "VORN-1000Manager.chm"},
        {"the .chm alone", true, false, "VORN-1000Manager.chm"},
        {"the HTML help alone", false, true, html},
        {"neither: the .chm, which the desktop says is missing", false, false,
         "VORN-1000Manager.chm"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::set<std::string> present;
        if (row.chm) present.insert(HelpFile::Chm);
        if (row.html) present.insert(html);
        std::vector<std::string> asked;
        const std::string opened = HelpFile::For(folder, [&](const std::string& path) {
            asked.push_back(path);
            return present.count(path) != 0;
        });
        EXPECT_EQ(opened, row.opened);
        // The .chm is looked for by its bare name, in the current folder, before anything else.
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), "VORN-1000Manager.chm");
    }
}

TEST(HelpFile, TheHtmlHelpLiesBesideTheProgramsFolder) {
    for (const std::string folder : {"/usr/bin", "/home/u/.local/bin", "/work/build/bin/"}) {
        SCOPED_TRACE(folder);
        const std::string html = HelpFile::HtmlFor(folder);
        EXPECT_TRUE(html.ends_with("/vorn-manager/help/index.html")) << html;
        // Under the program's prefix, the folder above its binaries, and written plainly.
        const std::string prefix = folder.substr(0, folder.find_last_of('/', folder.size() - 2));
        EXPECT_TRUE(html.starts_with(prefix + "/")) << html;
        EXPECT_EQ(html.find("/../"), std::string::npos) << html;
        EXPECT_EQ(html.find("/./"), std::string::npos) << html;
    }
}

class HelpKey : public MainWindowHarness {};

TEST_F(HelpKey, F1OpensTheHelpTheProgramChose) {
    options.helpFile = "/usr/share/vorn-manager/help/index.html";
    StartLoaded();
    EXPECT_TRUE(window->PreTranslateKeyDown(Key::F1));
    EXPECT_EQ(dialogs.opened(), std::vector<std::string>{options.helpFile});
}

}  // namespace
}  // namespace vorn::test
