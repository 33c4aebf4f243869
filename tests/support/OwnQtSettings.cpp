/*
 * Points Qt's user settings, native and INI, at the object's temporary folder, or leaves them
 * alone when that folder could not be made.
 */
#include "OwnQtSettings.h"

#include <QSettings>

namespace vorn::test {

OwnQtSettings::OwnQtSettings() {
    if (!m_folder.isValid()) return;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.path());
}

}  // namespace vorn::test
