#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMessageBox;
class QWidget;

namespace vorn {

class QtControls;
class QtWindowSystem;

namespace test {

// A modal window of the tool on screen: a message box, or one of the tool's own windows
// (Parameter Setup, the About box) with its controls.
struct Modal {
    QWidget* window = nullptr;
    QMessageBox* box = nullptr;
    QtControls* dialog = nullptr;
};

// Stands in for the operator at the tool's modal windows, which block the code that opened them,
// for the end-to-end tests (which assert on what they saw), the screenshot tool (which
// photographs them) and the stall benchmark (which times them). Every few milliseconds it looks
// at the active modal window; once that has been on screen for the settle looks it is handed to
// the action the caller expects for its kind, or else answered safely: a box with its OK (or No,
// or Cancel), one of the tool's windows with its Cancel (or OK). It notes the text of every box
// and every window the caller did not ask for: a box without OK, a window without an action, a
// Parameter Setup on screen that is not modal.
//
//   test::ModalAnswerer answerer(tool.Windows());
//   answerer.Expect(test::ModalAnswerer::Kind::Dialog, [](const test::Modal& m) {
//       m.dialog->setText(param_ids::EditLeft, "3");
//       ...;               // press Set Parameter
//       return true;       // done with it; false: called again on the next look
//   });
//   press the button that opens it, then EXPECT_FALSE(answerer.Pending());
class ModalAnswerer : public QObject {
  public:
    enum class Kind { Box, Dialog, Any };
    using Action = std::function<bool(const Modal& modal)>;

    struct Options {
        std::chrono::milliseconds lookEvery{20};
        // Looks a window must have been on screen before it is acted on: 1 acts on the first
        // look; more let it be laid out and painted first.
        int settleLooks = 1;
        // Whether Boxes() keeps the text of every box; a long run counts them itself instead.
        bool recordBoxes = true;
    };

    explicit ModalAnswerer(QtWindowSystem& windows) : ModalAnswerer(windows, Options{}) {}
    ModalAnswerer(QtWindowSystem& windows, Options options);
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    // What to do with the next window of that kind; replaces an action still waiting.
    void Expect(Kind kind, Action action);
    // Forgets an action still waiting for its window.
    void Forget() { m_expected.reset(); }
    // An action is still waiting for its window, or still working on it.
    bool Pending() const;

    // The texts of the message boxes seen so far, in order.
    const std::vector<std::string>& Boxes() const { return m_boxes; }
    int BoxCount(const std::string& text) const;
    bool Seen(const std::string& text) const { return BoxCount(text) > 0; }
    // The windows nobody asked for, described.
    const std::vector<std::string>& Surprises() const { return m_surprises; }
    // Boxes and surprises, for failure messages.
    std::string Describe() const;

    // Presses the box's OK, or No, or Cancel; or the window's Cancel, or its OK.
    static void AnswerSafely(const Modal& modal);

  private:
    struct Expected {
        Kind kind;
        Action action;
    };
    struct Working {
        QPointer<QWidget> window;
        Action action;
    };
    struct ToolWindow {
        QPointer<QWidget> window;
        QtControls* controls;
    };

    void Look();
    void Act(QPointer<QWidget> window);
    Modal ModalOf(QWidget* window) const;
    bool Busy(QWidget* window) const;
    void NotModal();

    QTimer m_look;
    Options m_options;
    std::vector<ToolWindow> m_toolWindows;
    QPointer<QWidget> m_watched;
    int m_looks = 0;
    std::vector<QPointer<QWidget>> m_acting;  // windows an action is still working on
    std::optional<Expected> m_expected;
    std::vector<Working> m_working;
    std::vector<std::string> m_boxes;
    std::vector<std::string> m_surprises;
};

}  // namespace test
}  // namespace vorn
