/*
 * Runs QtFiles against a temporary folder made anew for each test and checks the FileFailure value
 * together with the error text. Reads are tried on a missing path, a folder and a named pipe, a
 * write on a path whose parent folder is absent, and a final round trip shows that success leaves
 * the failure at None. Expected texts are built with the same Path() that supplies the argument,
 * so they match only if the path is quoted unchanged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "qt/QtFiles.h"

// Why QtFiles could not read or write a file, by its class and its one text.
namespace vorn {
namespace {

class QtFilesFailureTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    std::string Path(const char* name) const { return m_dir.filePath(name).toStdString(); }

    QTemporaryDir m_dir;
    QtFiles m_files;
};

TEST_F(QtFilesFailureTest, AMissingFileCannotBeOpened) {
    const IFiles::ReadResult read = m_files.read(Path("none.mtb"), 100);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.failure, FileFailure::CannotOpen);
    // The system's text in the language the program runs in.
    EXPECT_EQ(read.error, "Cannot open " + Path("none.mtb") + " (" + std::strerror(ENOENT) + ")");
}

TEST_F(QtFilesFailureTest, AFolderAndAPipeAreNoFiles) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("tables"));
    const IFiles::ReadResult folder = m_files.read(Path("tables"), 100);
    EXPECT_EQ(folder.failure, FileFailure::IsFolder);
    EXPECT_EQ(folder.error, "Cannot open " + Path("tables") + ": it is a folder");

    // Nothing opens the other end of this pipe, so a plain blocking open for reading would hang
    // the test instead of failing it.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    const IFiles::ReadResult pipe = m_files.read(Path("pipe"), 100);
    EXPECT_EQ(pipe.failure, FileFailure::NotAFile);
    EXPECT_EQ(pipe.error, "Cannot open " + Path("pipe") + ": it is not a file");
}

TEST_F(QtFilesFailureTest, AWriteIntoAMissingFolderCannotWrite) {
    const std::string path = Path("missing/table.mem");
    const IFiles::WriteResult written = m_files.write(path, std::vector<std::uint8_t>{1, 2});
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.failure, FileFailure::CannotWrite);
    // A find from the end limited to position 0 is a prefix test, which leaves the system's reason
    // after the bracket open.
    EXPECT_EQ(written.error.rfind("Cannot write " + path + " (", 0), 0u) << written.error;
}

TEST_F(QtFilesFailureTest, ADoneReadOrWriteHasNoFailure) {
    const IFiles::WriteResult written = m_files.write(Path("a.dat"), {7});
    EXPECT_TRUE(written.ok);
    EXPECT_EQ(written.failure, FileFailure::None);
    EXPECT_EQ(written.error, "");
    const IFiles::ReadResult read = m_files.read(Path("a.dat"), 10);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.failure, FileFailure::None);
    EXPECT_EQ(read.bytes, std::vector<std::uint8_t>{7});
}

}  // namespace
}  // namespace vorn
