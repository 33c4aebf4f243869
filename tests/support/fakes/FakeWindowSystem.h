#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "fakes/FakeControls.h"
#include "fakes/FakeTimers.h"
#include "seams/IWindowLogic.h"

namespace vorn {

// Builds the tool's own windows as FakeControls. A modal run attaches the window, initialises it
// and then plays the next script queued for that template (what the operator does in the
// dialog); without a script the dialog is cancelled. Modeless windows stay reachable by template.
class FakeWindowSystem : public IWindowSystem {
  public:
    struct Window {
        IWindowLogic* logic = nullptr;
        FakeControls controls;
        FakeTimers timers;
    };
    using Script = std::function<void(Window&)>;

    int runModal(IWindowLogic& logic, WindowTemplate which) override {
        auto window = std::make_unique<Window>();
        window->logic = &logic;
        logic.Attach(window->controls, window->timers);
        logic.OnInitDialog();
        auto& scripts = m_scripts[which];
        if (!window->controls.ended()) {
            if (!scripts.empty()) {
                Script script = std::move(scripts.front());
                scripts.pop_front();
                script(*window);
            }
            if (!window->controls.ended()) logic.OnCommand(kIdCancel);
        }
        const int result = window->controls.result();
        m_modalRuns.push_back({which, std::move(window)});
        return result;
    }

    void createModeless(IWindowLogic& logic, WindowTemplate which) override {
        auto window = std::make_unique<Window>();
        window->logic = &logic;
        window->controls.showWindow(false);
        logic.Attach(window->controls, window->timers);
        logic.OnInitDialog();
        m_modeless[which] = std::move(window);
    }

    // What the operator will do in the next modal run of that template.
    void script(WindowTemplate which, Script s) { m_scripts[which].push_back(std::move(s)); }

    Window* modeless(WindowTemplate which) {
        const auto it = m_modeless.find(which);
        return it == m_modeless.end() ? nullptr : it->second.get();
    }
    struct ModalRun {
        WindowTemplate which;
        std::unique_ptr<Window> window;  // the finished window, for reading back what it showed
    };
    const std::vector<ModalRun>& modalRuns() const { return m_modalRuns; }

  private:
    std::map<WindowTemplate, std::deque<Script>> m_scripts;
    std::map<WindowTemplate, std::unique_ptr<Window>> m_modeless;
    std::vector<ModalRun> m_modalRuns;
};

}  // namespace vorn
