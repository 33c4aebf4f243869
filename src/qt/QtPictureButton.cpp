#include "qt/QtPictureButton.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "qt/QtArtwork.h"

namespace vorn {

QtPictureButton::QtPictureButton(const QString& caption, QWidget* parent)
    : QAbstractButton(parent) {
    setText(caption);
    setAccessibleName(caption);
    setFocusPolicy(Qt::TabFocus);
}

void QtPictureButton::setPictures(const std::string& normal, const std::string& pressed) {
    // The picture set is loaded again on every identity decode; the same pictures need no repaint.
    if (normal == m_normal && pressed == m_pressed) return;
    m_normal = normal;
    m_pressed = pressed;
    update();
}

QSize QtPictureButton::sizeHint() const {
    return {85, 32};
}

void QtPictureButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::string& name = isDown() && !m_pressed.empty() ? m_pressed : m_normal;
    if (!QtArtwork::Draw(painter, QRectF(rect()), name)) {
        // Without its pictures the button still says what it is.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

}  // namespace vorn
