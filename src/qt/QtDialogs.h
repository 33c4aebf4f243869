#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "seams/IDialogs.h"

namespace vorn {

// Message boxes titled "VORN" with the tool's text and buttons, the tool's file dialogs
// (QtFileDialog: saving asks before it replaces the file the tool will write), the desktop's
// viewer through QDesktopServices (no shell) and posted messages, queued on the event loop. Modal
// runs keep the event loop, and with it every window's timers, going.
class QtDialogs : public QObject, public IDialogs {
    Q_OBJECT
  public:
    explicit QtDialogs(QObject* parent = nullptr);

    // The window the boxes and file dialogs belong to (the main window).
    void setOwner(QWidget* owner) { m_owner = owner; }

    BoxAnswer messageBox(const std::string& text, BoxButtons buttons) override;
    std::optional<std::string> openFileName(const std::string& filter,
                                            const std::string& title) override;
    std::optional<std::string> saveFileName(const std::string& filter,
                                            const std::string& title) override;
    void openWithDesktop(const std::string& path) override;
    void post(std::function<void()> message) override;

    static inline const QString Title = QStringLiteral("VORN");

  private:
    QWidget* owner() const;

    QPointer<QWidget> m_owner;
};

}  // namespace vorn
