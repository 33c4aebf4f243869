#include "qt/QtPicture.h"

#include <QEvent>
#include <QPainter>

#include "qt/QtArtwork.h"

namespace vorn {
namespace {

// More pictures than any one control shows in both sets; a bound all the same.
constexpr std::size_t kMostDrawn = 16;

}  // namespace

QtPicture::QtPicture(QWidget* parent) : QWidget(parent) {}

void QtPicture::setPicture(const std::string& name) {
    if (name == m_picture) return;
    m_picture = name;
    update();
}

void QtPicture::DecideBackground() {
    bool alone = parentWidget() != nullptr;
    for (const QObject* child : alone ? parentWidget()->children() : QObjectList()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        // Shown or hidden alike: a sibling shown later must not be painted over.
        if (sibling && sibling != this && !sibling->isWindow() &&
            sibling->geometry().intersects(geometry())) {
            alone = false;
            break;
        }
    }
    if (alone == paintsBackground()) return;
    setAttribute(Qt::WA_OpaquePaintEvent, alone);
    m_drawn.clear();
}

const QPixmap& QtPicture::Drawn(const std::string& name) {
    const qreal ratio = devicePixelRatioF();
    if (size() != m_drawnSize || ratio != m_drawnRatio || m_drawn.size() >= kMostDrawn) {
        m_drawn.clear();
        m_drawnSize = size();
        m_drawnRatio = ratio;
    }
    auto it = m_drawn.find(name);
    if (it != m_drawn.end()) return it->second;
    QPixmap drawn((QSizeF(size()) * ratio).toSize());
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    // What the window paints under its children, so that the copy covers the widget whole.
    if (paintsBackground()) painter.fillRect(rect(), palette().brush(backgroundRole()));
    painter.setRenderHint(QPainter::Antialiasing);
    QtArtwork::Draw(painter, QRectF(rect()), name);
    painter.end();
    return m_drawn.emplace(name, drawn).first->second;
}

void QtPicture::paintEvent(QPaintEvent*) {
    if (size().isEmpty() || (m_picture.empty() && !paintsBackground())) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, Drawn(m_picture));
}

void QtPicture::changeEvent(QEvent* event) {
    // The background may be drawn into the kept pictures.
    if (event->type() == QEvent::PaletteChange) m_drawn.clear();
    QWidget::changeEvent(event);
}

void QtPicture::moveEvent(QMoveEvent* event) {
    DecideBackground();
    QWidget::moveEvent(event);
}

void QtPicture::resizeEvent(QResizeEvent* event) {
    DecideBackground();
    QWidget::resizeEvent(event);
}

}  // namespace vorn
