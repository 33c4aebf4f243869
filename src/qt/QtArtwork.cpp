#include "qt/QtArtwork.h"

#include <QFile>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QSvgRenderer>
#include <memory>

namespace vorn {
namespace {

// Parsed once per picture: the left column repaints on every blink of the link indicator.
QSvgRenderer* Renderer(const QString& path) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    auto it = cache.find(path);
    if (it == cache.end()) {
        auto renderer = std::make_shared<QSvgRenderer>(path);
        if (!renderer->isValid()) return nullptr;
        it = cache.insert(path, renderer);
    }
    return it->get();
}

// The pictures as drawn, by picture, size and pixel ratio: the tool's own, so that Qt's pixmap
// cache, kept small, never drops them. The windows have fixed sizes, so this holds a few hundred
// pictures at most; the bound is only a backstop.
class DrawnPictures {
  public:
    const QPixmap* Find(const QString& key) const {
        auto it = m_pictures.constFind(key);
        return it == m_pictures.constEnd() ? nullptr : &it.value();
    }
    void Insert(const QString& key, const QPixmap& picture) {
        if (m_pictures.size() >= MaxPictures) m_pictures.clear();
        m_pictures.insert(key, picture);
    }

  private:
    static constexpr qsizetype MaxPictures = 1024;
    QHash<QString, QPixmap> m_pictures;
};

DrawnPictures& Drawn() {
    static DrawnPictures pictures;
    return pictures;
}

}  // namespace

QString QtArtwork::ResourcePath(const std::string& name) {
    return QStringLiteral(":/pictures/") + QString::fromStdString(name) + QStringLiteral(".svg");
}

bool QtArtwork::Exists(const std::string& name) {
    return !name.empty() && QFile::exists(ResourcePath(name));
}

bool QtArtwork::Draw(QPainter& painter, const QRectF& where, const std::string& name) {
    if (!Exists(name)) return false;
    return DrawResource(painter, where, ResourcePath(name));
}

bool QtArtwork::DrawResource(QPainter& painter, const QRectF& where, const QString& path) {
    // Drawn from the vectors once per size and pixel ratio, then copied: the link indicator
    // changes picture on every tick of the timer cycle, and the window thread must stay free.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (where.size() * ratio).toSize();
    if (pixels.isEmpty()) return Renderer(path) != nullptr;
    const QString key =
        QStringLiteral("vorn:%1@%2x%3").arg(path).arg(pixels.width()).arg(pixels.height());
    QPixmap picture;
    if (const QPixmap* drawn = Drawn().Find(key)) {
        picture = *drawn;
    } else {
        QSvgRenderer* renderer = Renderer(path);
        if (!renderer) return false;
        picture = QPixmap(pixels);
        picture.fill(Qt::transparent);
        {
            QPainter drawing(&picture);
            drawing.setRenderHint(QPainter::Antialiasing);
            renderer->render(&drawing, QRectF(QPointF(0, 0), QSizeF(pixels)));
        }
        picture.setDevicePixelRatio(ratio);
        Drawn().Insert(key, picture);
    }
    painter.drawPixmap(where, picture, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return true;
}

}  // namespace vorn
