/*
 * Keeps the window's menu as a list of actions and fills a fresh context menu from it at each
 * request. A close request goes to the close handler until end() has set the ended flag; after
 * that, or with no handler, Qt closes the dialog as usual.
 */
#include "qt/QtWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>

#include "qt/QtLanguage.h"

namespace vorn {

QtWindow::QtWindow(QWidget* parent) : QDialog(parent) {
    // The tool places and sizes its windows itself; the size grip would only get in the way.
    setSizeGripEnabled(false);
}

QAction* QtWindow::addMenuCommand(std::string_view text, std::function<void()> command) {
    auto* action = new QAction(QtLanguage::Text(text), this);
    connect(action, &QAction::triggered, this, [command = std::move(command)] { command(); });
    m_menu.push_back(action);
    // The untranslated text is kept, because changeEvent translates it afresh at each language
    // change.
    m_menuTexts.emplace_back(action, std::string(text));
    return action;
}

void QtWindow::addMenuSeparator() {
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    m_menu.push_back(separator);
}

void QtWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        for (const auto& [action, text] : m_menuTexts) action->setText(QtLanguage::Text(text));
    }
    QDialog::changeEvent(event);
}

void QtWindow::end(int result) {
    // Set before done(), so that a close event raised on the way is not handed to the handler
    // again.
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
    // The actions belong to the window, so they outlive this menu.
    QMenu menu(this);
    for (QAction* action : m_menu) menu.addAction(action);
    menu.exec(event->globalPos());
}

}  // namespace vorn
