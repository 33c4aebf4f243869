/*
 * Exercises QtFiles in a temporary folder that each test gets for itself, and checks the outcome
 * on disk by other means. Put() and Read() go through QFile directly, so a fault in QtFiles cannot
 * hide itself by being on both sides of a comparison. Write tests look at the result, the file's
 * content and then the folder's whole listing, while read tests look at the bytes, the success
 * flag and the truncation flag.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "qt/QtFiles.h"

// QtFiles on the real file system: reads bounded by the caller, writes whole or not at all.
namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

class QtFilesTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    std::string Path(const char* name) const { return m_dir.filePath(name).toStdString(); }
    // The assertions need a void function and leave only Put() itself, so a test carries on after
    // a failed setup, though it is marked as failed. The QFile closes at the end of the scope, so
    // the content is in the file before QtFiles touches it.
    void Put(const char* name, const std::string& text) {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(text.data(), static_cast<qint64>(text.size())),
                  static_cast<qint64>(text.size()));
    }
    std::string Read(const char* name) const {
        QFile file(m_dir.filePath(name));
        // The marker keeps a file that cannot be opened apart from an empty one, which gives "".
        if (!file.open(QIODevice::ReadOnly)) return "(missing)";
        return file.readAll().toStdString();
    }
    // Everything in the folder, so a temporary file left behind shows.
    QStringList Entries() const {
        // Hidden entries are included because a temporary file may have a name starting with a
        // dot. Without NoDotAndDotDot an empty folder would not give an empty list.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    QtFiles m_files;
};

TEST_F(QtFilesTest, AWriteReplacesTheFileWhole) {
    // The old content is far longer than the new: overwriting in place without truncating would
    // leave 4997 of the 5000 old bytes after "new".
    Put("table.mem", std::string(5000, 'o'));
    const IFiles::WriteResult written = m_files.write(Path("table.mem"), BytesOf("new"));
    EXPECT_TRUE(written.ok) << written.error;
    EXPECT_EQ(Read("table.mem"), "new");
    EXPECT_EQ(Entries(), QStringList{"table.mem"});
}

TEST_F(QtFilesTest, AWriteIntoAFolderThatDoesNotExistFailsAndLeavesNothing) {
    const IFiles::WriteResult written = m_files.write(Path("missing/table.mem"), BytesOf("x"));
    EXPECT_FALSE(written.ok);
    EXPECT_NE(written.error.find("missing/table.mem"), std::string::npos) << written.error;
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(QtFilesTest, AWriteBelowAFileFailsAndTheFileStays) {
    Put("report.comp", "old report");
    // Here a regular file stands where the path needs a folder.
    const IFiles::WriteResult written = m_files.write(Path("report.comp/x.comp"), BytesOf("x"));
    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.error.empty());
    EXPECT_EQ(Read("report.comp"), "old report");
    EXPECT_EQ(Entries(), QStringList{"report.comp"});
}

// The disk fills in the middle of the write (a file size limit in a child process): the old
// file is still there as it was, and no temporary file is left beside it. A file smaller than
// the write buffer fails only when it is flushed, a larger one already in the write.
TEST_F(QtFilesTest, AWriteThatFailsHalfWayLeavesTheOldFile) {
    Put("table.mem", "the old table");
    const std::string path = Path("table.mem");
    // Both sizes exceed the 4096-byte limit, so neither write can complete.
    for (const std::size_t size : {std::size_t{6000}, std::size_t{64 * 1024}}) {
        // The lambda's text comes back as run.seen, and the folder is examined out here, where the
        // limit does not apply.
        const test::ChildRun run = test::RunWithFileSizeLimit(4096, [&] {
            QtFiles files;
            const IFiles::WriteResult written = files.write(path, Bytes(size, 0x5A));
            if (written.ok) return std::string("written");
            return std::string(written.error.empty() ? "failed without a reason" : "failed");
        });
        ASSERT_TRUE(run.finished) << size << " bytes: " << run.seen;
        EXPECT_EQ(run.seen, "failed") << size << " bytes";
        EXPECT_EQ(Read("table.mem"), "the old table") << size;
        EXPECT_EQ(Entries(), QStringList{"table.mem"}) << size;
    }
}

TEST_F(QtFilesTest, AReadOfAFolderFails) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("tables"));
    const IFiles::ReadResult read = m_files.read(Path("tables"), 100);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_NE(read.error.find("folder"), std::string::npos) << read.error;
}

TEST_F(QtFilesTest, AReadOfAMissingFileFails) {
    const IFiles::ReadResult read = m_files.read(Path("none.mtb"), 100);
    EXPECT_FALSE(read.ok);
    EXPECT_FALSE(read.error.empty());
}

TEST_F(QtFilesTest, AReadStopsAtItsBoundAndSaysWhetherMoreFollows) {
    Put("list.mtb", "0123456789");
    struct Case {
        std::size_t maxBytes;
        std::string bytes;
        bool truncated;
    };
    // The file holds ten bytes. A bound of 10 returns them all and is not truncated, so a full
    // result alone does not mean more follows; 9 drops the last byte and sets the flag. A bound of
    // 0 still succeeds, with no bytes and the flag set.
    for (const Case& c : {Case{100, "0123456789", false}, Case{10, "0123456789", false},
                          Case{9, "012345678", true}, Case{0, "", true}}) {
        const IFiles::ReadResult read = m_files.read(Path("list.mtb"), c.maxBytes);
        EXPECT_TRUE(read.ok) << c.maxBytes;
        EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), c.bytes) << c.maxBytes;
        EXPECT_EQ(read.truncated, c.truncated) << c.maxBytes;
    }
}

TEST_F(QtFilesTest, AnEmptyFileReadsAsNoBytes) {
    Put("empty.comp", "");
    const IFiles::ReadResult read = m_files.read(Path("empty.comp"), 8192);
    // No bytes also come back from a failed read, so only the ok flag tells an empty file from an
    // error.
    EXPECT_TRUE(read.ok);
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_FALSE(read.truncated);
}

}  // namespace
}  // namespace vorn
