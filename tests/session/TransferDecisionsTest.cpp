/*
 * Pins the numbers behind TransferKind and checks, row by row, which step DecideProgressReport
 * returns for a kind and a reported count. The kind matters only when the count is 0xFFFF; the
 * other counts tried give ShowCount.
 */
#include <gtest/gtest.h>

#include "session/TransferDecisions.h"

namespace vorn {
namespace {

TEST(TransferDecisions, TheKindKeepsTheMainWindowsValues) {
    EXPECT_EQ(static_cast<int>(TransferKind::None), -1);
    EXPECT_EQ(static_cast<int>(TransferKind::FirstTableHalf), 0);
    EXPECT_EQ(static_cast<int>(TransferKind::LastBlock), 1);
}

TEST(TransferDecisions, OnlyTheFinalReportMovesTheTransferOn) {
    struct Case {
        TransferKind kind;
        std::uint16_t count;
        ProgressStep step;
    };
    // 0xFFFE lies one below the final value, so a test by range instead of equality would fail
    // here. The row with None and 512 shows that a count needs no kind to be shown.
    const Case cases[] = {
        {TransferKind::FirstTableHalf, 0xFFFF, ProgressStep::SendSecondHalf},
        {TransferKind::LastBlock, 0xFFFF, ProgressStep::FinishTransfer},
        {TransferKind::None, 0xFFFF, ProgressStep::Nothing},
        {TransferKind::FirstTableHalf, 1023, ProgressStep::ShowCount},
        {TransferKind::LastBlock, 0, ProgressStep::ShowCount},
        {TransferKind::LastBlock, 0xFFFE, ProgressStep::ShowCount},
        {TransferKind::None, 512, ProgressStep::ShowCount},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecideProgressReport(c.kind, c.count), c.step)
            << static_cast<int>(c.kind) << " " << c.count;
    }
}

}  // namespace
}  // namespace vorn
