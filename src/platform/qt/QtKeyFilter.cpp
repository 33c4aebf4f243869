#include "platform/qt/QtKeyFilter.h"

#include <QApplication>
#include <QKeyEvent>

namespace vorn {

QtKeyFilter::QtKeyFilter(QWidget& window, IWindowLogic& logic)
    : QObject(&window), m_window(window), m_logic(logic) {
    qApp->installEventFilter(this);
}

QtKeyFilter::~QtKeyFilter() {
    if (qApp) qApp->removeEventFilter(this);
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
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &m_window) return false;
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (event == m_lastEvent && keyEvent->key() == m_lastKey &&
        keyEvent->timestamp() == m_lastTimestamp && m_lastReceiver &&
        widget == m_lastReceiver->parentWidget()) {
        m_lastReceiver = widget;
        return false;
    }
    m_lastEvent = event;
    m_lastKey = keyEvent->key();
    m_lastTimestamp = keyEvent->timestamp();
    m_lastReceiver = widget;

    const Key key = MapKey(keyEvent->key());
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
