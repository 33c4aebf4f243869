#include <string>

#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"

namespace vorn::test {
namespace {

using namespace main_ids;

class LinkTest : public MainWindowHarness {};

TEST_F(LinkTest, RefusedPermissionShowsTheDialoutRemedyOnTheLinkIndicatorAndNoBox) {
    port.failEveryOpen(OpenFailure::PermissionDenied);
    Start();

    EXPECT_FALSE(window->Connected());
    EXPECT_TRUE(dialogs.boxes().empty());
    const std::string device = (dir / "COM5").string();
    const std::string tip = main.control(PicLink).tooltip;
    EXPECT_EQ(tip, "Permission denied on " + device +
                       ": add your user to the dialout group (sudo usermod -aG dialout $USER) "
                       "and log in again");

    // Pressing Connect again refuses the same way, still without a box.
    press(BtnConnect);
    EXPECT_FALSE(window->Connected());
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(main.control(PicLink).tooltip, tip);
}

}  // namespace
}  // namespace vorn::test
