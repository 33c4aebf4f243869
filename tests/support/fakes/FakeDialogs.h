#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "seams/FileFilter.h"
#include "seams/IDialogs.h"
#include "wire/SavedFileName.h"

namespace vorn {

// Scripted boxes and file dialogs. Answers are taken in order; a box without a scripted answer
// gets the first button's answer (OK, OK, Yes). Posted messages wait until pump().
class FakeDialogs : public IDialogs {
  public:
    struct Box {
        std::string text;
        BoxButtons buttons;
    };

    BoxAnswer messageBox(const std::string& text, BoxButtons buttons) override {
        m_boxes.push_back({text, buttons});
        if (m_onBox) m_onBox(text);
        if (!m_answers.empty()) {
            const BoxAnswer a = m_answers.front();
            m_answers.pop_front();
            return a;
        }
        return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
    }
    std::optional<std::string> openFileName(const std::string& filter,
                                            const std::string& title) override {
        m_titles.push_back(title);
        return nextFile(filter);
    }
    std::optional<std::string> saveFileName(const std::string& filter,
                                            const std::string& title) override {
        m_titles.push_back(title);
        std::optional<std::string> name = nextFile(filter);
        if (name) m_saveTargets.push_back(SavedFileName(*name, SaveExtension(filter)));
        return name;
    }
    void openWithDesktop(const std::string& path) override { m_opened.push_back(path); }
    void post(std::function<void()> message) override { m_posted.push_back(std::move(message)); }

    // Runs posted messages, including any they post in turn; returns how many ran.
    int pump() {
        int n = 0;
        while (!m_posted.empty()) {
            auto message = std::move(m_posted.front());
            m_posted.pop_front();
            message();
            ++n;
        }
        return n;
    }

    void answer(BoxAnswer a) { m_answers.push_back(a); }
    void chooseFile(std::optional<std::string> name) { m_files.push_back(std::move(name)); }
    // Called with the text of every box as it opens, e.g. to tick timers inside a modal box.
    void onBox(std::function<void(const std::string&)> hook) { m_onBox = std::move(hook); }

    const std::vector<Box>& boxes() const { return m_boxes; }
    const std::vector<std::string>& fileFilters() const { return m_filters; }
    // The title of every file dialog asked for, in order.
    const std::vector<std::string>& fileTitles() const { return m_titles; }
    // For every name taken in a save dialog, the file whose replacement the real dialog asks
    // about: what the command then writes must be that file.
    const std::vector<std::string>& saveTargets() const { return m_saveTargets; }
    const std::vector<std::string>& opened() const { return m_opened; }
    std::size_t pending() const { return m_posted.size(); }

  private:
    std::optional<std::string> nextFile(const std::string& filter) {
        m_filters.push_back(filter);
        if (m_files.empty()) return std::nullopt;
        auto f = m_files.front();
        m_files.pop_front();
        return f;
    }

    std::deque<BoxAnswer> m_answers;
    std::deque<std::optional<std::string>> m_files;
    std::deque<std::function<void()>> m_posted;
    std::function<void(const std::string&)> m_onBox;
    std::vector<Box> m_boxes;
    std::vector<std::string> m_filters;
    std::vector<std::string> m_titles;
    std::vector<std::string> m_saveTargets;
    std::vector<std::string> m_opened;
};

}  // namespace vorn
