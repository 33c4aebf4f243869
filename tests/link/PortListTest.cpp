/*
 * Checks the order of the port list, the mapping between list index and port number, and the text
 * of its items. A list built from a rule always has 254 entries, ports 2 to 255, with the last
 * used port moved to the head if it is one of them. The text combines the number, the device path
 * the rule gives and what is known of the devices present.
 */
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "link/PortList.h"

namespace vorn {
namespace {

TEST(PortList, LastUsedPortFirstThenTheRestInNumberOrder) {
    struct Case {
        int lastUsed;
        std::array<int, 4> firstPorts;
        int lastPort;
    };
    // Moving the head leaves the others in order: 3 gives 3, 2, 4, 5. With 255 at the head the
    // list ends at 254. The numbers 1, 300, -3 and 0 are not listed, so they leave plain number
    // order.
    const Case cases[] = {
        {5, {5, 2, 3, 4}, 255},  {2, {2, 3, 4, 5}, 255}, {255, {255, 2, 3, 4}, 254},
        {3, {3, 2, 4, 5}, 255},  {1, {2, 3, 4, 5}, 255}, {300, {2, 3, 4, 5}, 255},
        {-3, {2, 3, 4, 5}, 255}, {0, {2, 3, 4, 5}, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastUsed);
        const PortList list(DeviceRule{}, c.lastUsed);
        ASSERT_EQ(list.Count(), 254);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(list.PortAt(i), c.firstPorts[i]) << i;
        EXPECT_EQ(list.PortAt(253), c.lastPort);
    }
}

TEST(PortList, IndexAndPortMapOneToOne) {
    // With 7 at index 0, the ports below it sit at port-1 (6 at 5) and those above it at port-2 (8
    // at 6). An unlisted port gives -1.
    const std::pair<int, int> withSeven[] = {{7, 0},     {2, 1},  {6, 5},  {8, 6},
                                             {255, 253}, {1, -1}, {0, -1}, {256, -1}};
    const PortList list(DeviceRule{}, 7);
    for (const auto& [port, index] : withSeven) EXPECT_EQ(list.IndexOf(port), index) << port;
    EXPECT_EQ(list.PortAt(-1), -1);
    EXPECT_EQ(list.PortAt(254), -1);

    // Runs past both ends of the listed range, so heads that are and are not in the list are
    // covered.
    for (int lastUsed = -1; lastUsed <= 257; ++lastUsed) {
        SCOPED_TRACE(lastUsed);
        const PortList any(DeviceRule{}, lastUsed);
        std::set<int> ports;
        for (int index = 0; index < any.Count(); ++index) {
            const int port = any.PortAt(index);
            ASSERT_EQ(any.IndexOf(port), index);
            // After the head, number order.
            if (index >= 2) {
                ASSERT_GT(port, any.PortAt(index - 1));
            }
            ports.insert(port);
        }
        // 254 different ports with 2 as the lowest and 255 as the highest leave no gap and no
        // duplicate.
        EXPECT_EQ(ports.size(), 254u);
        EXPECT_EQ(*ports.begin(), 2);
        EXPECT_EQ(*ports.rbegin(), 255);
    }
}

TEST(PortList, EmptyListMapsNothing) {
    const PortList none;
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.PortAt(0), -1);
    EXPECT_EQ(none.IndexOf(5), -1);
}

constexpr const char* kFtdi = "usb-FTDI_FT232R_USB_UART_A10KXYZ-if00-port0";

void ExpectItems(const PortList& list, std::initializer_list<std::pair<int, std::string>> items) {
    // Items are looked up by port, since their index depends on which port is at the head.
    for (const auto& [port, text] : items) EXPECT_EQ(list.Text(list.IndexOf(port)), text) << port;
}

TEST(PortList, ItemsNameTheirDeviceAndMarkPresentOnesWithTheirByIdName) {
    const std::vector<SerialDevice> present = {
        {"/tmp/vorn/COM7", kFtdi},
        {"/tmp/vorn/COM9", ""},
        {"/dev/ttyUSB0", "usb-Prolific_PL2303-if00-port0"},  // not a device the format names
    };
    const auto format = DeviceRule::FromFormat("/tmp/vorn/COM%d");
    ASSERT_TRUE(format);
    // A present device is matched by its path, so the same three devices mark different items
    // under each rule: here ports 7 and 9, under the fixed rule port 5. An empty by-id name, as
    // for port 9, ends the text after "(present)".
    const PortList formatted(*format, 9, present);
    ExpectItems(formatted, {
                               {9, "COM009  /tmp/vorn/COM9  (present)"},
                               {7, "COM007  /tmp/vorn/COM7  (present)  " + std::string(kFtdi)},
                               {8, "COM008  /tmp/vorn/COM8"},
                               {5, "COM005  /tmp/vorn/COM5"},
                               {255, "COM255  /tmp/vorn/COM255"},
                           });
    const PortList fixed(DeviceRule{}, 5, present);
    ExpectItems(fixed, {
                           {5, "COM005  /dev/ttyUSB0  (present)  usb-Prolific_PL2303-if00-port0"},
                           {6, "COM006  /dev/ttyUSB1"},
                           {2, "COM002  /dev/ttyS1"},
                           {105, "COM105  /dev/ttyACM0"},
                       });
}

}  // namespace
}  // namespace vorn
