#pragma once

#include <QTemporaryDir>

namespace vorn::test {

// Qt's user settings (the file dialog's history and last folder, QtProject.conf) kept in a
// temporary folder of the program's own for as long as this lives, so a test, a benchmark or the
// screenshot tour that shows a real file dialog never writes the user's. Made after the
// application, before any dialog.
class OwnQtSettings {
  public:
    OwnQtSettings();
    bool valid() const { return m_folder.isValid(); }

  private:
    QTemporaryDir m_folder;
};

}  // namespace vorn::test
