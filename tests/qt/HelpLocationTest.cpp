#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "app/HelpFile.h"
#include "app/qt/HelpLocation.h"

// The help F1 opens from the build tree: the copy of docs/help beside the build's binaries, at
// the place the install rules give it, unless the current folder holds the .chm.
namespace vorn {
namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs in a folder of its own and goes back where it was.
class HelpLocationTest : public testing::Test {
  protected:
    HelpLocationTest() : m_before(QDir::currentPath()) { QDir::setCurrent(m_folder.path()); }
    ~HelpLocationTest() override { QDir::setCurrent(m_before); }

    QTemporaryDir m_folder;
    QString m_before;
};

TEST_F(HelpLocationTest, FindsTheHelpBesideTheBuildsBinariesAndTheChmBeforeIt) {
    ASSERT_TRUE(m_folder.isValid());
    const std::string html =
        HelpFile::HtmlFor(QCoreApplication::applicationDirPath().toStdString());
    EXPECT_EQ(HelpLocation::ForThisProgram(), html);
    const QByteArray copied = Contents(QString::fromStdString(html));
    EXPECT_TRUE(copied.contains("<title>VORN-1000 Manager help</title>"));
    EXPECT_EQ(copied,
              Contents(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../docs/help/index.html")));

    // A folder of that name is no help file.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QString::fromUtf8(HelpFile::Chm)));
    EXPECT_EQ(HelpLocation::ForThisProgram(), html);
    ASSERT_TRUE(QDir(m_folder.path()).rmdir(QString::fromUtf8(HelpFile::Chm)));

    QFile chm(m_folder.filePath(QString::fromUtf8(HelpFile::Chm)));
    ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    chm.write("ITSF");
    chm.close();
    EXPECT_EQ(HelpLocation::ForThisProgram(), "VORN-1000Manager.chm");
}

}  // namespace
}  // namespace vorn
