#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "seams/IControls.h"

namespace vorn {

class QtWindow;

// IControls over the widgets of one window, registered under their template identifiers by the
// window's builder. User actions come back as commands: a click of a button or check box and a
// selection the operator makes in a combo box (programmatic changes send nothing, as in a dialog).
//
// The window rectangle is the window's position on the screen and the size of its client area,
// so the layouts the tool gives in pixels never lose room to a frame that differs by desktop.
class QtControls : public IControls {
  public:
    using Kind = ControlKind;

    explicit QtControls(QtWindow& window);

    // Registration by the builders; the widget must be a child of the window.
    void add(int id, QWidget* widget);
    QWidget* widget(int id) const;
    bool has(int id) const { return m_widgets.count(id) != 0; }
    Kind kind(int id) const;
    std::vector<int> ids() const;
    QtWindow& window() const { return m_window; }
    void setCommandHandler(std::function<void(int id)> handler) {
        m_onCommand = std::move(handler);
    }
    // A command that comes from elsewhere than a control, e.g. the window's menu.
    void command(int id) const {
        if (m_onCommand) m_onCommand(id);
    }

    void setText(int id, const std::string& text) override;
    std::string text(int id) const override;
    void setShown(int id, bool shown) override;
    bool shown(int id) const override;
    void setEnabled(int id, bool enabled) override;
    bool enabled(int id) const override;
    void setChecked(int id, bool checked) override;
    bool checked(int id) const override;
    void setSelected(int id, int index) override;
    int selected(int id) const override;

    void setPicture(int id, const std::string& picture) override;
    std::string picture(int id) const override;
    void setButtonPictures(int id, const std::string& normal, const std::string& pressed) override;
    void setTooltip(int id, const std::string& tip) override;
    void setHandCursor(int id) override;
    void place(int id, Rect where) override;
    Rect placement(int id) const override;

    // A list scrolls to a line added only while it showed its last line, as a terminal does, so
    // one can read back while lines come.
    void addLine(int id, const std::string& line) override;
    void deleteLine(int id, int index) override;
    void setLineText(int id, int index, const std::string& line) override;
    int lineCount(int id) const override;
    std::string line(int id, int index) const override;

    void setRange(int id, int low, int high) override;
    void setProgress(int id, int position) override;
    int progress(int id) const override;

    Rect windowRect() const override;
    void setWindowRect(Rect where) override;
    void setTitle(const std::string& title) override;
    std::string title() const override;
    void showWindow(bool shown) override;
    bool windowShown() const override;
    void endDialog(int result) override;

    // Template captions mark a literal ampersand as "&&" and the tool's own texts use a single
    // one; neither is a keyboard mnemonic here. What a button must be given to show the text.
    static QString ButtonCaption(const std::string& text);
    // What a label shows for the text.
    static QString LabelCaption(const std::string& text);
    // A label that may show no text is read under `name` while it is empty, and as its text
    // whenever it shows one.
    static void NameWhileEmpty(QWidget* label, const QString& name);
    // Breaks a tip into lines no wider than the tooltip width the tool asks for.
    static QString WrapTip(const QString& tip, const QFont& font, int maxWidth);
    static constexpr int TooltipWidth = 300;

  private:
    struct Entry {
        QPointer<QWidget> widget;
        Kind kind;
        // A button's or a label's text as the tool gave it, before "&&" or a caption is made of
        // it; kept here, so the monitor's counts written on every tick cost a compare.
        std::string toolText;
    };
    const Entry* find(int id) const;
    Entry* find(int id);
    void connectCommands(int id, const Entry& entry);

    QtWindow& m_window;
    std::map<int, Entry> m_widgets;
    std::function<void(int)> m_onCommand;
};

}  // namespace vorn
