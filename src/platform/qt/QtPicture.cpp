#include "platform/qt/QtPicture.h"

#include <QPainter>

#include "platform/qt/QtArtwork.h"

namespace vorn {

QtPicture::QtPicture(QWidget* parent) : QWidget(parent) {}

void QtPicture::setPicture(const std::string& name) {
    if (name == m_picture) return;
    m_picture = name;
    update();
}

void QtPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QtArtwork::Draw(painter, QRectF(rect()), m_picture);
}

}  // namespace vorn
