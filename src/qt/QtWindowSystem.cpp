#include "qt/QtWindowSystem.h"

#include <stdexcept>
#include <string>

namespace vorn {

QtWindowSystem::~QtWindowSystem() = default;

void QtWindowSystem::setBuilder(WindowTemplate which, QtWindowHost::Builder build) {
    m_builders[which] = std::move(build);
}

const QtWindowHost::Builder& QtWindowSystem::builder(WindowTemplate which) const {
    const auto it = m_builders.find(which);
    if (it == m_builders.end()) {
        throw std::logic_error("no builder for window template " +
                               std::to_string(static_cast<int>(which)));
    }
    return it->second;
}

int QtWindowSystem::runModal(IWindowLogic& window, WindowTemplate which) {
    QtWindowHost host(window, builder(which), m_parent);
    host.window().rearm();
    // Before the initialisation, which may show the window: a window already shown when exec()
    // starts would never become modal. Modal to the main window only: the monitor beside it
    // keeps counting and answering.
    host.window().setWindowModality(m_parent ? Qt::WindowModal : Qt::ApplicationModal);
    window.OnInitDialog();
    if (host.window().ended()) return host.window().result();
    if (m_observer) m_observer(host);
    if (host.window().ended()) return host.window().result();
    host.window().exec();
    return host.window().result();
}

void QtWindowSystem::createModeless(IWindowLogic& window, WindowTemplate which) {
    auto host = std::make_unique<QtWindowHost>(window, builder(which), m_parent);
    host->window().setModal(false);
    host->window().hide();
    window.OnInitDialog();
    m_modeless[which] = std::move(host);
}

QtWindowHost* QtWindowSystem::modeless(WindowTemplate which) const {
    const auto it = m_modeless.find(which);
    return it == m_modeless.end() ? nullptr : it->second.get();
}

}  // namespace vorn
