#include "platform/qt/QtWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>

namespace vorn {

QtWindow::QtWindow(QWidget* parent) : QDialog(parent) {
    // The tool places and sizes its windows itself; the size grip would only get in the way.
    setSizeGripEnabled(false);
}

void QtWindow::addMenuCommand(const QString& text, std::function<void()> command) {
    auto* action = new QAction(text, this);
    connect(action, &QAction::triggered, this, [command = std::move(command)] { command(); });
    m_menu.push_back(action);
}

void QtWindow::end(int result) {
    m_ended = true;
    done(result);
}

void QtWindow::closeEvent(QCloseEvent* event) {
    if (m_ended || !m_onClose) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    m_onClose();
}

void QtWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (m_menu.empty()) return;
    QMenu menu(this);
    for (QAction* action : m_menu) menu.addAction(action);
    menu.exec(event->globalPos());
}

}  // namespace vorn
