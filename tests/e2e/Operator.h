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

namespace test {

// The operator at the screen, for the tool's modal windows, which cannot be answered from the
// code that opened them: it looks at the active modal window every few milliseconds, presses OK
// on every message box (noting its text), and fills in the Parameter Setup dialog when the test
// has told it what to enter. A Parameter Setup nobody expected is cancelled and noted.
class Operator : public QObject {
  public:
    using Entry = std::function<void(QtControls& dialog)>;

    explicit Operator(QtWindowSystem& windows);

    // What to do in the next Parameter Setup dialog.
    void ExpectEntry(Entry entry) { m_entry = std::move(entry); }
    bool EntryPending() const { return static_cast<bool>(m_entry); }

    int BoxCount(const std::string& text) const;
    const std::vector<std::string>& Boxes() const { return m_boxes; }
    const std::vector<std::string>& Surprises() const { return m_surprises; }
    std::string Seen() const;

  private:
    void Look();

    QTimer m_look;
    bool m_acting = false;
    QPointer<QWidget> m_entryWindow;
    QtControls* m_entryControls = nullptr;
    Entry m_entry;
    std::vector<std::string> m_boxes;
    std::vector<std::string> m_surprises;
};

// A click as the operator makes it: the control must be shown, enabled and inside the window's
// visible area (a control beyond the window's current width cannot be reached).
void Click(QWidget* control);
// Replaces an edit's text by typing, as the operator does.
void Type(QWidget* edit, const QString& text);

}  // namespace test
}  // namespace vorn
