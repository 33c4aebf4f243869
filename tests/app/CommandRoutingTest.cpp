#include <gtest/gtest.h>

#include "app/ConfigurationCommands.h"
#include "app/MainWindowIds.h"
#include "app/TableCommands.h"

namespace vorn {
namespace {

using namespace main_ids;

// The main window hands a button to the commands that say it is theirs: each set answers its own
// buttons and no other, so the channel panel keeps every setting button.
TEST(CommandRouting, EachCommandSetAnswersItsOwnButtonsAlone) {
    const struct {
        const char* what;
        int id;
        bool table;
        bool configuration;
    } rows[] = {
        {"Open Compensation Table", BtnOpenTable, true, false},
        {"Comp Open SP", BtnCompOpenSp, true, false},
        {"Download Table", BtnDownloadTable, true, false},
        {"Clear Compensation Table", BtnClearTable, true, false},
        {"Save data from table mem.", BtnSaveTableMem, true, false},
        {"Write to MEM", BtnWriteToMem, true, false},
        {"SAVE", BtnSave, false, true},
        {"OPEN", BtnOpen, false, true},
        {"Compare", BtnCompareFile, false, true},
        {"CN1", BtnCn1, false, false},
        {"Num. / Den.", BtnRatio, false, false},
        {"Count Clear", BtnCountClear, false, false},
        {"READ", BtnRead, false, false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(TableCommands::Handles(r.id), r.table) << r.what;
        EXPECT_EQ(ConfigurationCommands::Handles(r.id), r.configuration) << r.what;
    }
}

}  // namespace
}  // namespace vorn
