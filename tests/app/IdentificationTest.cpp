#include <array>
#include <cstdint>
#include <string>

#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"

// The identification answers the start request. A position report that lost its last byte puts
// the cut out of step, and the 0xFF bytes of a negative count behind it make an identification
// of their own, whose versions the unit never sent: the window keeps the unit's.
namespace vorn::test {
namespace {

using namespace main_ids;

class IdentificationTest : public MainWindowHarness {
  protected:
    void feedIdentification(int os, int ip) {
        const auto b = [](int v, int shift) { return static_cast<std::uint8_t>(v >> shift); };
        feed({rsp::Identification, b(os, 0), b(os, 8), b(os, 16), 0, b(ip, 0), b(ip, 8), b(ip, 16),
              0});
    }
    // A position report that lost its last byte, then one whose negative counts hold 0xFF.
    void feedCutShortBeforeNegativeCounts() {
        const Bytes cutShort = PositionReportFrame({1, 2, 3, 4});
        feed(Bytes(cutShort.begin(), cutShort.end() - 1));
        feedPositionReport({-1, -2, -3, -4});
    }
    // Start-up against a unit whose connect answers come with its identification.
    void StartLoadedWithVersions(int os, int ip) {
        Start();
        tick(500);  // the connect frames leave
        feedIdentification(os, ip);
        feedRegister(addr::UnitIdentity, 1u << 16);
        feedImage(ImageWithOsVersion(os));
        ticks(500, 3);
        ASSERT_EQ(dialogs.boxes().back().text, "Load Complete!!");
    }
    // Register 0x8008 of the image holds the OS version too.
    static std::array<std::uint8_t, MemoryImageSize> ImageWithOsVersion(int os) {
        std::array<std::uint8_t, MemoryImageSize> image{};
        for (int i = 0; i < 3; ++i)
            image[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(os >> (8 * i));
        return image;
    }
    bool logged(const std::string& words) {
        bool found = false;
        window->Frames().ForEachSince(0, [&](const std::string& line) {
            found = found || line.find(words) != std::string::npos;
        });
        return found;
    }
};

TEST_F(IdentificationTest, OneMadeOfBytesOutOfStepLeavesTheVersionsTheUnitSent) {
    StartLoadedWithVersions(0x123456, 0x010203);
    ASSERT_EQ(window->Model().osVersion, 0x123456);
    ASSERT_EQ(window->Model().ipVersion, 0x010203);

    feedCutShortBeforeNegativeCounts();
    ticks(50, 30);  // a frame a tick
    ASSERT_TRUE(logged("recv  identification, OS version 0xFFFFFF, IP version 0xFFFFFF"));
    EXPECT_EQ(window->Model().osVersion, 0x123456);
    EXPECT_EQ(window->Model().ipVersion, 0x010203);
}

TEST_F(IdentificationTest, ConnectAgainDropsWhatCameBeforeItsStartRequestLeft) {
    StartLoadedWithVersions(0x123456, 0x010203);
    // Bytes out of step wait in the ring, not yet cut, when Connect is pressed again.
    feedCutShortBeforeNegativeCounts();
    press(BtnCom);
    press(BtnConnect);
    ASSERT_TRUE(window->Connected());
    // The tail of a report the reopening cut in half, with the 0xFF bytes of a negative count,
    // comes in before the start request has gone out.
    const Bytes report = PositionReportFrame({1, 2, 3, -1});
    feed(Bytes(report.begin() + 13, report.end()));
    ticks(500, 2);  // the line falls quiet, and the connect frames leave
    ASSERT_EQ(written().back(), cmd::ReadParameterMemory);
    feedIdentification(0x240101, 0x230901);
    ticks(500, 10);
    EXPECT_FALSE(logged("identification, OS version 0xFFFFFF"));
    EXPECT_EQ(window->Model().osVersion, 0x240101);
    EXPECT_EQ(window->Model().ipVersion, 0x230901);
}

TEST_F(IdentificationTest, EveryConnectTakesTheAnswerToItsStartRequestOverOnesOutOfStepBeforeIt) {
    StartLoadedWithVersions(0x123456, 0x010203);
    for (int i = 0; i < 100 && window->Connected(); ++i) tick(50);
    ASSERT_FALSE(window->Connected());

    press(BtnCom);
    press(BtnConnect);
    ASSERT_TRUE(window->Connected());
    tick(500);  // the connect frames leave
    // Bytes out of step that came after the start request, ahead of its answer.
    feedCutShortBeforeNegativeCounts();
    ticks(500, 10);
    ASSERT_TRUE(logged("recv  identification, OS version 0xFFFFFF, IP version 0xFFFFFF"));
    feedIdentification(0x240101, 0x230901);
    tick(500);
    feedRegister(addr::UnitIdentity, 1u << 16);
    tick(500);
    feedImage(ImageWithOsVersion(0x240101));
    tick(500);
    ASSERT_EQ(dialogs.boxes().back().text, "Load Complete!!");
    EXPECT_EQ(window->Model().osVersion, 0x240101);
    EXPECT_EQ(window->Model().ipVersion, 0x230901);

    // Loaded, the connect takes no other.
    feedPositionReport({0, 0, 0, 0});
    feedCutShortBeforeNegativeCounts();
    ticks(0, 10);
    EXPECT_EQ(window->Model().osVersion, 0x240101);
    EXPECT_EQ(window->Model().ipVersion, 0x230901);
}

// A connect whose answer bytes out of step swallowed: the one that comes after the load is not it.
TEST_F(IdentificationTest, AfterTheLoadNoneIsTakenUntilTheNextConnect) {
    StartLoaded(1, ImageWithOsVersion(0x241105));
    feedIdentification(0x777777, 0x777777);
    ticks(0, 3);
    EXPECT_EQ(window->Model().osVersion, 0x241105);
    EXPECT_EQ(window->Model().ipVersion, 0);
}

}  // namespace
}  // namespace vorn::test
