/*
 * Stands in for a real window by storing what the logic sets and giving it back. Each control's
 * setters and getters meet in one record per id in m_controls, while the window's own rectangle,
 * title, visibility and dialog result sit in separate members. Nothing here calls back into the
 * logic, and fields do not influence each other, except that setSelected checks its index against
 * the lines.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "seams/IControls.h"

namespace vorn {

// A window for tests: every control is a record created on first use, so a test reads back
// exactly what the logic set. Clicks are the test's business (it calls OnCommand itself).
class FakeControls : public IControls {
  public:
    // These defaults are also what a read of an untouched id returns, so changing one changes what
    // tests see for controls the logic never set.
    struct Control {
        std::string text;
        bool shown = true;
        bool enabled = true;
        bool checked = false;
        // No selection, and also what a refused index turns into.
        int selected = -1;
        std::string picture;
        std::string pressedPicture;
        std::string tooltip;
        bool handCursor = false;
        Rect placement;
        std::vector<std::string> lines;
        int rangeLow = 0;
        int rangeHigh = 100;
        int progress = 0;
    };

    void setText(int id, const std::string& text) override { m_controls[id].text = text; }
    std::string text(int id) const override { return get(id).text; }
    void setShown(int id, bool shown) override { m_controls[id].shown = shown; }
    bool shown(int id) const override { return get(id).shown; }
    void setEnabled(int id, bool enabled) override { m_controls[id].enabled = enabled; }
    bool enabled(int id) const override { return get(id).enabled; }
    void setChecked(int id, bool checked) override { m_controls[id].checked = checked; }
    bool checked(int id) const override { return get(id).checked; }
    void setSelected(int id, int index) override;
    int selected(int id) const override { return get(id).selected; }

    // Shares the picture field with setButtonPictures, and leaves an earlier pressedPicture as it
    // was.
    void setPicture(int id, const std::string& picture) override {
        m_controls[id].picture = picture;
    }
    std::string picture(int id) const override { return get(id).picture; }
    void setButtonPictures(int id, const std::string& normal, const std::string& pressed) override;
    void setTooltip(int id, const std::string& tip) override { m_controls[id].tooltip = tip; }
    // One way only: no call sets the flag back to false.
    void setHandCursor(int id) override { m_controls[id].handCursor = true; }
    void place(int id, Rect where) override { m_controls[id].placement = where; }
    Rect placement(int id) const override { return get(id).placement; }

    void addLine(int id, const std::string& line) override { m_controls[id].lines.push_back(line); }
    void deleteLine(int id, int index) override;
    void setLineText(int id, int index, const std::string& line) override;
    int lineCount(int id) const override { return static_cast<int>(get(id).lines.size()); }
    std::string line(int id, int index) const override;

    void setRange(int id, int low, int high) override;
    // The position is not clamped to the range: 150 in a range of 0 to 100 reads back as 150.
    void setProgress(int id, int position) override { m_controls[id].progress = position; }
    int progress(int id) const override { return get(id).progress; }

    Rect windowRect() const override { return m_window; }
    void setWindowRect(Rect where) override { m_window = where; }
    void setTitle(const std::string& title) override { m_title = title; }
    std::string title() const override { return m_title; }
    void showWindow(bool shown) override { m_windowShown = shown; }
    bool windowShown() const override { return m_windowShown; }
    // Only records the call, so the object stays usable afterwards, and a second call replaces the
    // first result.
    void endDialog(int result) override {
        m_ended = true;
        m_result = result;
    }

    // For tests.
    const Control& control(int id) const { return get(id); }
    bool ended() const { return m_ended; }
    // Also 0 before endDialog was called, so check ended() to tell that from a real result of 0.
    int result() const { return m_result; }
    // Returns a copy, which stays as it was while the logic goes on changing the lines.
    std::vector<std::string> lines(int id) const { return get(id).lines; }

  private:
    const Control& get(int id) const;

    std::map<int, Control> m_controls;
    Rect m_window;
    std::string m_title;
    bool m_windowShown = false;
    bool m_ended = false;
    int m_result = 0;
};

}  // namespace vorn
