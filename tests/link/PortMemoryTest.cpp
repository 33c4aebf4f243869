/*
 * Covers how the number of the last opened port is kept in a small text file. PortMemory chooses
 * the file's place, reads the number with a fallback to 5, and writes it back. OpenPort ties this
 * to the link: it turns the number into a device, opens it, sets the line and only then remembers
 * the number. The fixtures give each test a temporary folder, and the opening tests add a fake
 * port.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "TempFolder.h"
#include "fakes/FakePort.h"
#include "link/OpenPort.h"
#include "link/PortList.h"
#include "link/PortMemory.h"

namespace vorn {
namespace {

// Replaces what the file held. The stream is a temporary, so it is flushed and closed at the end
// of the statement and the next read sees the content. Binary mode keeps the exact bytes.
void WriteFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

// Gives an empty string when the file cannot be opened, so a missing file shows up as a failed
// comparison.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RememberedPort : public ::testing::Test {
  protected:
    TempFolder m_folder;
    // Built from m_folder, so it must stay declared after it. The file itself does not exist until
    // a test or the code under test writes it.
    std::filesystem::path m_file = m_folder.path() / "init.cfg";
};

struct ReadCase {
    const char* name;
    std::string content;
    int port;
    // Listed ports head the list the remembered port builds; the others select no item.
    bool listed;
};

TEST_F(RememberedPort, ReadsTheNumberAfterTheWordOrFallsBackTo5) {
    const std::string big = "COMPORT=  9" + std::string(10 * 1024, 'x');
    // Only the first 128 bytes count. In the last case the word takes 8 and the blanks 117, which
    // leaves room for 3 digits, so 123456 is read as 123. The NUL case passes its length, 11,
    // because a plain literal would end at the NUL. A digit directly after the word is not
    // accepted: at least one blank has to stand between.
    const ReadCase cases[] = {
        {"written form", "COMPORT=  7", 7, true},
        {"port 1 is used unlisted", "COMPORT=  1", 1, false},
        {"port 300 is used unlisted", "COMPORT=  300", 300, false},
        {"negative", "COMPORT= -3", -3, false},
        {"plus sign", "COMPORT= +8", 8, true},
        {"blanks and trailing text", " \t\r\nCOMPORT=\n 12xyz", 12, true},
        {"empty", "", 5, true},
        {"word only", "COMPORT=", 5, true},
        {"no blank before the number", "COMPORT=12", 5, true},
        {"not a number", "COMPORT=  abc", 5, true},
        {"too big for an int", "COMPORT=  99999999999", 5, true},
        {"text ends at a NUL", std::string("COMPORT=\0 7", 11), 5, true},
        {"10 kB file", big, 9, true},
        {"number beyond 128 bytes", "COMPORT=" + std::string(200, ' ') + "7", 5, true},
        {"number cut at 128 bytes", "COMPORT=" + std::string(117, ' ') + "123456", 123, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(m_file, c.content);
        const int port = PortMemory::ReadRememberedPort(m_file);
        EXPECT_EQ(port, c.port);
        // The same number is both the remembered port and the one looked up, so a listed port is
        // found at index 0 and an unlisted one gives -1.
        EXPECT_EQ(PortList::IndexOf(port, port), c.listed ? 0 : -1);
    }
}

TEST_F(RememberedPort, MissingFileGivesPort5) {
    EXPECT_EQ(PortMemory::ReadRememberedPort(m_file), 5);
    // A folder in the file's place cannot be read as text and gives the same fallback.
    EXPECT_EQ(PortMemory::ReadRememberedPort(m_folder.path()), 5);
}

TEST_F(RememberedPort, WritesExactlyTheTextAndLeavesNoTemporaryFile) {
    // The old text is longer than the new one, so writing over it without cutting it off would
    // leave a tail behind.
    WriteFile(m_file, "COMPORT=  12345678 and an older, longer text");
    ASSERT_TRUE(PortMemory::WriteRememberedPort(m_file, 12));
    EXPECT_EQ(ReadFile(m_file), "COMPORT=  12");
    ASSERT_TRUE(PortMemory::WriteRememberedPort(m_file, 5));
    // The word, its equals sign and two blanks take 10 characters, and the single digit makes 11.
    EXPECT_EQ(ReadFile(m_file).size(), 11u);
    // One entry in the folder means that only init.cfg is left after two writes.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(RememberedPort, WriteMakesAMissingFolderAndFailsQuietlyWhereNoneCanBeMade) {
    // Two folder levels are missing here, and both have to be made before the file can be written.
    const std::filesystem::path deep = m_folder.path() / "config" / "vorn-manager" / "init.cfg";
    ASSERT_TRUE(PortMemory::WriteRememberedPort(deep, 7));
    EXPECT_EQ(ReadFile(deep), "COMPORT=  7");
    EXPECT_EQ(PortMemory::ReadRememberedPort(deep), 7);

    // A plain file stands where a folder would be needed, so no folder can be made. The write must
    // report false and leave that file as it was.
    WriteFile(m_folder.path() / "plain", "a file, not a folder");
    EXPECT_FALSE(PortMemory::WriteRememberedPort(m_folder.path() / "plain" / "init.cfg", 7));
    EXPECT_EQ(ReadFile(m_folder.path() / "plain"), "a file, not a folder");
}

struct PlaceCase {
    const char* name;
    bool startFolderHasFile;
    const char* xdgConfigHome;  // null: unset
    const char* home;
    const char* file;
};

// The order of choice is the start folder's file, then XDG_CONFIG_HOME, then .config under HOME,
// and at last init.cfg in the start folder again. An empty or relative value counts as unset, so
// the choice passes on to the next place.
TEST(RememberedFile, IsTheStartFoldersWhenThereElseTheUsersConfigurationFolders) {
    const PlaceCase cases[] = {
        {"the start folder's file wins", true, "/x/config", "/home/u", "init.cfg"},
        {"the start folder's file, nothing else known", true, nullptr, nullptr, "init.cfg"},
        {"XDG_CONFIG_HOME", false, "/x/config", "/home/u", "/x/config/vorn-manager/init.cfg"},
        {"XDG_CONFIG_HOME with a slash", false, "/x/config/", nullptr,
         "/x/config/vorn-manager/init.cfg"},
        {"HOME without XDG_CONFIG_HOME", false, nullptr, "/home/u",
         "/home/u/.config/vorn-manager/init.cfg"},
        {"an empty XDG_CONFIG_HOME is unset", false, "", "/home/u",
         "/home/u/.config/vorn-manager/init.cfg"},
        {"a relative XDG_CONFIG_HOME is ignored", false, "config", "/home/u",
         "/home/u/.config/vorn-manager/init.cfg"},
        {"a relative HOME is ignored", false, nullptr, "home/u", "init.cfg"},
        {"neither set", false, nullptr, nullptr, "init.cfg"},
        {"both empty", false, "", "", "init.cfg"},
    };
    for (const PlaceCase& c : cases) {
        EXPECT_EQ(PortMemory::RememberedFile(c.startFolderHasFile, c.xdgConfigHome, c.home),
                  std::filesystem::path(c.file))
            << c.name;
    }
}

TEST_F(RememberedPort, TheConfigurationFoldersFileIsReadAsItWasWritten) {
    // Kept in a named string because c_str() is passed on below and points into it.
    const std::string config = (m_folder.path() / "config").string();
    const std::filesystem::path file = PortMemory::RememberedFile(false, config.c_str(), nullptr);
    // Neither the folder nor the file exists yet, so the default comes back; the write that
    // follows makes both.
    EXPECT_EQ(PortMemory::ReadRememberedPort(file), PortMemory::DefaultPort);
    ASSERT_TRUE(PortMemory::WriteRememberedPort(file, 9));
    // The path is worked out anew with a different HOME, which must not matter while
    // XDG_CONFIG_HOME is given.
    EXPECT_EQ(PortMemory::ReadRememberedPort(
                  PortMemory::RememberedFile(false, config.c_str(), "/elsewhere")),
              9);
}

class OpeningPort : public RememberedPort {
  protected:
    FakePort m_port;
    // Holds a reference to m_port, so it is declared after it and destroyed first; the transport
    // closes its port when it goes.
    CdsSerial m_serial{m_port};
    DeviceRule m_rule;
};

TEST_F(OpeningPort, SuccessSetsTheLineAndRemembersThePort) {
    ASSERT_TRUE(OpenPort(m_serial, m_rule, 12, m_file));
    EXPECT_TRUE(m_serial.IsOpen());
    EXPECT_EQ(m_port.openedDevices(), std::vector<std::string>{"/dev/ttyUSB7"});
    // One call sets 19200 baud, 8 data bits, no parity and 1 stop bit.
    EXPECT_EQ(m_port.lineCalls(), (std::vector<FakePort::LineCall>{{19200, 8, 'N', 1}}));
    EXPECT_EQ(m_port.handshakingOffCalls(), 1);
    EXPECT_EQ(ReadFile(m_file), "COMPORT=  12");
}

TEST_F(OpeningPort, FailureLeavesThePortClosedAndTheFileUnchanged) {
    // The file starts with 7 while port 12 is tried, so a number saved before the open succeeded
    // would show up here.
    WriteFile(m_file, "COMPORT=  7");
    m_port.failOpenOf("/dev/ttyUSB7", OpenFailure::InUse);
    EXPECT_FALSE(OpenPort(m_serial, m_rule, 12, m_file));
    EXPECT_FALSE(m_serial.IsOpen());
    EXPECT_EQ(m_serial.LastOpenFailure(), OpenFailureText(OpenFailure::InUse, "/dev/ttyUSB7", ""));
    // The line is not set on a port that failed to open.
    EXPECT_TRUE(m_port.lineCalls().empty());
    EXPECT_EQ(ReadFile(m_file), "COMPORT=  7");
    // A port number with no device fails the same way.
    EXPECT_FALSE(OpenPort(m_serial, m_rule, 0, m_file));
    EXPECT_EQ(ReadFile(m_file), "COMPORT=  7");
}

TEST_F(OpeningPort, OpeningWhileOpenClosesFirstAndUsesTheFormat) {
    const auto rule = DeviceRule::FromFormat("/tmp/vorn/COM%d");
    ASSERT_TRUE(rule);
    ASSERT_TRUE(OpenPort(m_serial, *rule, 5, m_file));
    ASSERT_TRUE(OpenPort(m_serial, *rule, 6, m_file));
    // The first open finds nothing to close; the second closes COM5 once before opening COM6.
    EXPECT_EQ(m_port.closeCalls(), 1);
    EXPECT_EQ(m_port.openedDevices(),
              (std::vector<std::string>{"/tmp/vorn/COM5", "/tmp/vorn/COM6"}));
    EXPECT_EQ(ReadFile(m_file), "COMPORT=  6");
}

TEST_F(OpeningPort, UnwritableRememberedPortStillConnects) {
    // As this is a plain file, the path below it cannot be written. Saving the number is a
    // convenience, and its failure must not turn a working connection into a failed one.
    WriteFile(m_folder.path() / "plain", "");
    EXPECT_TRUE(OpenPort(m_serial, m_rule, 5, m_folder.path() / "plain" / "init.cfg"));
    EXPECT_TRUE(m_serial.IsOpen());
}

}  // namespace
}  // namespace vorn
