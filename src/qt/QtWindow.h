#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

// One window of the tool built from a template: the main window, a modal dialog or the monitor.
// Its close box does not close it: it is handed to the window's logic as the cancel command,
// which ends the window through end() if it wants to, as a dialog's close box does.
class QtWindow : public QDialog {
    Q_OBJECT
  public:
    explicit QtWindow(QWidget* parent = nullptr);

    void setCloseHandler(std::function<void()> handler) { m_onClose = std::move(handler); }
    // An entry of the window's menu (the context menu stands in for the system menu), its text
    // given as the tool gives it and shown in the operator's language, again after a change.
    QAction* addMenuCommand(std::string_view text, std::function<void()> command);
    void addMenuSeparator();
    const std::vector<QAction*>& menuCommands() const { return m_menu; }

    // Ends a modal run with the result, or closes a window that is not run modally.
    void end(int result);
    bool ended() const { return m_ended; }
    // A new modal run or a re-shown window may end again.
    void rearm() { m_ended = false; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    std::function<void()> m_onClose;
    std::vector<QAction*> m_menu;
    std::vector<std::pair<QAction*, std::string>> m_menuTexts;
    bool m_ended = false;
};

}  // namespace vorn
