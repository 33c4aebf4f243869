#include "platform/qt/QtArtwork.h"

#include <QFile>
#include <QHash>
#include <QPainter>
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
    QSvgRenderer* renderer = Renderer(path);
    if (!renderer) return false;
    renderer->render(&painter, where);
    return true;
}

}  // namespace vorn
