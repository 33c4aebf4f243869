/*
 * Builds a window, routes its controls' commands and its close box to the logic, and undoes that
 * routing before the window is deleted.
 */
#include "qt/QtWindowHost.h"

namespace vorn {

QtWindowHost::QtWindowHost(IWindowLogic& logic, const Builder& build, QWidget* parent)
    : m_logic(logic), m_window(new QtWindow(parent)) {
    m_controls = std::make_unique<QtControls>(*m_window);
    build(*m_window, *m_controls);
    m_controls->setCommandHandler([this](int id) { m_logic.OnCommand(id); });
    m_window->setCloseHandler([this] { m_logic.OnCommand(kIdCancel); });
    new QtKeyFilter(*m_window, m_logic);
    m_logic.Attach(*m_controls, m_timers);
}

QtWindowHost::~QtWindowHost() {
    // Nothing may reach the logic once the host is gone.
    m_timers.setTickHandler({});
    m_controls->setCommandHandler({});
    // Null when a parent widget has already deleted the window.
    if (m_window) {
        m_window->setCloseHandler({});
        delete m_window.data();
    }
}

}  // namespace vorn
