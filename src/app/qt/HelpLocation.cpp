/*
 * Picks the help file's path by giving HelpFile::For the executable's folder and a test that
 * accepts existing files but not folders.
 */
#include "app/qt/HelpLocation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

#include "app/HelpFile.h"

namespace vorn {

std::string HelpLocation::ForThisProgram() {
    return HelpFile::For(
        QCoreApplication::applicationDirPath().toStdString(),
        [](const std::string& path) { return QFileInfo(QString::fromStdString(path)).isFile(); });
}

}  // namespace vorn
