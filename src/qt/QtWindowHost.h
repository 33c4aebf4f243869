#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "qt/QtControls.h"
#include "qt/QtKeyFilter.h"
#include "qt/QtTimers.h"
#include "qt/QtWindow.h"
#include "seams/IWindowLogic.h"

namespace vorn {

// One built window with its logic: the widgets the builder registered, the window's own timers,
// the key pre-translation, and clicks, selections, Esc and the close box routed to the logic.
// The logic is attached; the caller runs OnInitDialog and then shows or runs the window.
class QtWindowHost {
  public:
    using Builder = std::function<void(QtWindow& window, QtControls& controls)>;

    QtWindowHost(IWindowLogic& logic, const Builder& build, QWidget* parent);
    ~QtWindowHost();
    QtWindowHost(const QtWindowHost&) = delete;
    QtWindowHost& operator=(const QtWindowHost&) = delete;

    QtWindow& window() { return *m_window; }
    QtControls& controls() { return *m_controls; }
    QtTimers& timers() { return m_timers; }
    IWindowLogic& logic() { return m_logic; }

  private:
    IWindowLogic& m_logic;
    QPointer<QtWindow> m_window;
    std::unique_ptr<QtControls> m_controls;
    QtTimers m_timers;
};

}  // namespace vorn
