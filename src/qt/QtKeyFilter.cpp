/*
 * Gives the window's logic each key press before the focused widget gets it, and turns Escape and
 * Enter into the cancel and OK commands. The filter sits on the window and its widgets, and
 * Watch() extends it to widgets added later. Since a press that a widget ignores travels up
 * through its parents, the filter remembers the last press and its receiver to handle it once.
 */
#include "qt/QtKeyFilter.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>

namespace vorn {

// On the window and each of its widgets, not on the application: the filter then sees only this
// window's events, not every event of every window and timer.
QtKeyFilter::QtKeyFilter(QWidget& window, IWindowLogic& logic)
    : QObject(&window), m_window(window), m_logic(logic) {
    Watch(&window);
    for (QWidget* child : window.findChildren<QWidget*>()) Watch(child);
}

QtKeyFilter::~QtKeyFilter() = default;

void QtKeyFilter::Watch(QObject* object) {
    // Removed first, so an object watched twice still has the filter once.
    object->removeEventFilter(this);
    object->installEventFilter(this);
}

Key QtKeyFilter::MapKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Key::Enter;
        case Qt::Key_Escape:
            return Key::Escape;
        case Qt::Key_F1:
            return Key::F1;
        case Qt::Key_Control:
            return Key::Control;
        case Qt::Key_C:
            return Key::C;
        case Qt::Key_H:
            return Key::H;
        case Qt::Key_O:
            return Key::O;
        case Qt::Key_S:
            return Key::S;
        default:
            return Key::Other;
    }
}

bool QtKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // A widget added later (a panel's control built on first use) is watched as well.
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) {
            Watch(child);
            // A subtree assembled before it was attached announces only its top widget here, so
            // its descendants are picked up now.
            for (QWidget* grandchild : static_cast<QWidget*>(child)->findChildren<QWidget*>()) {
                Watch(grandchild);
            }
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A dialog parented to this window is its own window(), so its keys are left alone.
    if (!widget || widget->window() != &m_window) return false;
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    // The same press arriving at the parent of its last receiver was already offered to the logic.
    // The event's address alone would not prove that, as a later event can reuse it, so key and
    // timestamp must match too.
    if (event == m_lastEvent && keyEvent->key() == m_lastKey &&
        keyEvent->timestamp() == m_lastTimestamp && m_lastReceiver &&
        widget == m_lastReceiver->parentWidget()) {
        // Moves up with the event, so the next parent is recognised as well.
        m_lastReceiver = widget;
        return false;
    }
    m_lastEvent = event;
    m_lastKey = keyEvent->key();
    m_lastTimestamp = keyEvent->timestamp();
    m_lastReceiver = widget;

    const Key key = MapKey(keyEvent->key());
    // The logic has first say, even on Escape and Enter; true ends the press here.
    if (m_logic.PreTranslateKeyDown(key)) return true;
    if (key == Key::Escape) {
        m_logic.OnCommand(kIdCancel);
        return true;
    }
    if (key == Key::Enter) {
        m_logic.OnCommand(kIdOk);
        return true;
    }
    return false;
}

}  // namespace vorn
