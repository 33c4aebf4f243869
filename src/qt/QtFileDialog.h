#pragma once

#include <QFileDialog>
#include <string>

namespace vorn {

// The tool's open and save dialogs: Qt's own dialog (not the desktop's), whose filter choices
// show the tool's texts word for word. Saving asks before it replaces the file the tool will
// really write, the chosen name with its extension by the naming rule, not the name as typed.
class QtFileDialog : public QFileDialog {
    Q_OBJECT
  public:
    QtFileDialog(QWidget* owner, const QString& title, const std::string& filter, AcceptMode mode);

    void accept() override;

  private:
    bool replaceAllowed(const std::string& name);

    std::string m_extension;
};

}  // namespace vorn
