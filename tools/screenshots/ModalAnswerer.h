#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace vorn {

class QtControls;
class QtWindowSystem;

// Stands in for the operator at the tool's modal windows, which block the code that opened
// them: every few milliseconds it looks at the active modal window and, once that has been on
// screen for a few looks (laid out and painted), hands it to the action the tour set for it.
// Without an action a message box is answered with its safe button and a Parameter Setup is
// cancelled, so the tour never hangs.
class ModalAnswerer : public QObject {
  public:
    // Called on every look at the window; returns true when it has finished with it. `dialog`
    // is the controls of a window of the tool (Parameter Setup, About), nullptr for a message box.
    using Action = std::function<bool(QWidget* window, QtControls* dialog)>;

    explicit ModalAnswerer(QtWindowSystem& windows);

    void SetAction(Action action) { m_action = std::move(action); }
    bool ActionPending() const { return static_cast<bool>(m_action); }

    // The texts of the message boxes seen so far.
    const std::vector<std::string>& Boxes() const { return m_boxes; }
    bool Seen(const std::string& box) const;

    // Presses the box's OK, or No, or Cancel; or the dialog's Cancel, or its OK.
    static void AnswerSafely(QWidget* window, QtControls* dialog);

  private:
    void Look();

    QTimer m_look;
    QPointer<QWidget> m_watched;
    int m_looks = 0;
    QPointer<QWidget> m_dialogWindow;
    QtControls* m_dialogControls = nullptr;
    Action m_action;
    std::vector<std::string> m_boxes;
    bool m_acting = false;
};

}  // namespace vorn
