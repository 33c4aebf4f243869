#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "qt/QtWindowHost.h"
#include "seams/IWindowLogic.h"

namespace vorn {

// Builds the tool's own windows (Parameter Setup, the monitor, the special setting wizard, the
// compare window, About, ...) from the builders the application registers, as children of the
// main window. A modal run lives for the run; a modeless window is built hidden and lives as
// long as the window system.
class QtWindowSystem : public IWindowSystem {
  public:
    QtWindowSystem() = default;
    ~QtWindowSystem() override;

    void setBuilder(WindowTemplate which, QtWindowHost::Builder build);
    void setParent(QWidget* parent) { m_parent = parent; }

    int runModal(IWindowLogic& window, WindowTemplate which) override;
    void createModeless(IWindowLogic& window, WindowTemplate which) override;

    // The modeless window of a template, or nullptr.
    QtWindowHost* modeless(WindowTemplate which) const;
    // Called with each modal window once it is initialised, before it runs (screenshots, tests).
    void setModalObserver(std::function<void(QtWindowHost&)> observer) {
        m_observer = std::move(observer);
    }

  private:
    const QtWindowHost::Builder& builder(WindowTemplate which) const;

    QPointer<QWidget> m_parent;
    std::map<WindowTemplate, QtWindowHost::Builder> m_builders;
    std::map<WindowTemplate, std::unique_ptr<QtWindowHost>> m_modeless;
    std::function<void(QtWindowHost&)> m_observer;
};

}  // namespace vorn
