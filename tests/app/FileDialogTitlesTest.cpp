#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"

// Every file dialog says its task in its title, not the window's name.
namespace vorn::test {
namespace {

using namespace main_ids;

class FileDialogTitles : public MainWindowHarness {};

TEST_F(FileDialogTitles, EachCommandsDialogIsTitledByItsTask) {
    StartLoaded();
    struct Case {
        int button;
        std::vector<BoxAnswer> answers;  // the questions before the dialog
        const char* title;
    };
    const std::vector<Case> cases{
        {BtnSave, {}, "Save configuration"},
        {BtnOpen, {}, "Open configuration"},
        {BtnCompareFile, {}, "Compare with configuration file"},
        {BtnOpenTable, {BoxAnswer::Yes}, "Open table memory file"},
        {BtnOpenTable, {BoxAnswer::No, BoxAnswer::Yes}, "Open byte list"},
        {BtnOpenTable, {BoxAnswer::No, BoxAnswer::No}, "Open point file"},
    };
    for (const Case& c : cases) {
        for (BoxAnswer answer : c.answers) dialogs.answer(answer);
        const std::size_t before = dialogs.fileTitles().size();
        press(c.button);  // the dialog is cancelled: nothing is chosen
        ASSERT_EQ(dialogs.fileTitles().size(), before + 1) << c.title;
        EXPECT_EQ(dialogs.fileTitles().back(), c.title);
    }
}

}  // namespace
}  // namespace vorn::test
