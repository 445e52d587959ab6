#include "ui/kit/style/VXImage.h"

#include <QFile>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <memory>
#include <optional>

namespace {
QString resourcePath(const QString &name)
{
    return QStringLiteral(":/images/%1.svg").arg(name);
}

QSvgRenderer *rendererFor(const QString &name)
{
    // One renderer per image for the life of the process: the set is small and fixed.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return it->get();
    const QString path = resourcePath(name);
    std::shared_ptr<QSvgRenderer> r;
    if (!name.isEmpty() && QFile::exists(path)) {
        r = std::make_shared<QSvgRenderer>(path);
        if (!r->isValid())
            r.reset();
    }
    cache.insert(name, r);
    return r.get();
}

// Where a drawing lands in device pixels: the whole-pixel corner, the fraction of a pixel the
// image starts in, the size in pixels and the scale. Two drawings with the same placement
// produce the same pixels.
struct Placement {
    QPoint corner;
    QPointF fraction;
    QSizeF size;
    qreal scale = 1;
};

struct Key {
    QString name;
    QPointF fraction;
    QSizeF size;
    qreal scale = 1;
    bool operator==(const Key &o) const
    {
        return name == o.name && fraction == o.fraction && size == o.size && scale == o.scale;
    }
};
size_t qHash(const Key &k, size_t seed = 0)
{
    return qHashMulti(seed, k.name, k.fraction.x(), k.fraction.y(), k.size.width(), k.size.height(), k.scale);
}

// Only plain placements (moved and uniformly scaled, as widgets paint) are kept as pixels.
std::optional<Placement> placementOf(const QTransform &toDevice, const QRectF &target)
{
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != toDevice.m22() || toDevice.m11() <= 0)
        return std::nullopt;
    const QRectF device = toDevice.mapRect(target);
    if (device.isEmpty() || device.width() > 4096 || device.height() > 4096)
        return std::nullopt;
    Placement p;
    p.corner = QPoint(int(std::floor(device.x())), int(std::floor(device.y())));
    p.fraction = device.topLeft() - QPointF(p.corner);
    p.size = device.size();
    p.scale = toDevice.m11();
    return p;
}

QImage render(const QString &name, const Key &key)
{
    const QSize pixels(int(std::ceil(key.fraction.x() + key.size.width())),
                       int(std::ceil(key.fraction.y() + key.size.height())));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A renderer of its own: this may run on a worker while the shared ones paint.
    QSvgRenderer renderer(resourcePath(name));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(key.fraction, key.size));
    p.end();
    image.setDevicePixelRatio(key.scale);
    return image;
}

constexpr qint64 kKeptPixels = 128 * 128;

struct Rendering {
    QFuture<QImage> pending;
    QImage image;
};

// Main thread only; a worker only fills in a pending rendering's result.
QHash<Key, Rendering> &renderings()
{
    static QHash<Key, Rendering> cache;
    // The set of images and sizes is small; a window resized many times starts over.
    if (cache.size() > 256)
        cache.clear();
    return cache;
}
} // namespace

VXImage VXImage::named(const QString &name)
{
    VXImage image;
    QSvgRenderer *r = rendererFor(name);
    if (!r)
        return image;
    image.m_name = name;
    image.m_size = r->defaultSize();
    return image;
}

void VXImage::paint(QPainter *painter, const QRectF &target) const
{
    if (isNull() || !painter)
        return;
    auto drawVectors = [&] {
        if (QSvgRenderer *vectors = rendererFor(m_name))
            vectors->render(painter, target);
    };
    const std::optional<Placement> placed = placementOf(painter->deviceTransform(), target);
    if (!placed) {
        drawVectors();
        return;
    }
    const Key key{m_name, placed->fraction, placed->size, placed->scale};
    QHash<Key, Rendering> &kept = renderings();
    auto found = kept.find(key);
    // A large picture nobody prepared is not kept: rendering it into pixels first would only
    // add a copy to every paint.
    if (found == kept.end() && placed->size.width() * placed->size.height() > kKeptPixels) {
        drawVectors();
        return;
    }
    Rendering &r = found != kept.end() ? *found : kept[key];
    if (r.image.isNull())
        r.image = r.pending.isValid() ? r.pending.result() : render(m_name, key);
    r.pending = QFuture<QImage>();
    // Back to the whole-pixel corner in the painter's coordinates: copied one to one.
    painter->drawImage(painter->deviceTransform().inverted().map(QPointF(placed->corner)), r.image);
    // Icons stay; a large picture served its first paint and gives its memory back (later
    // paints draw the vectors again).
    if (qint64(r.image.width()) * r.image.height() > kKeptPixels)
        kept.remove(key);
}

void VXImage::prepare(const QWidget *widget, const QRectF &target) const
{
    if (isNull() || !widget)
        return;
    const qreal dpr = widget->devicePixelRatioF();
    const QPointF offset = widget->mapTo(widget->window(), QPoint());
    const std::optional<Placement> placed = placementOf(QTransform::fromTranslate(offset.x(), offset.y()) *
                                                            QTransform::fromScale(dpr, dpr),
                                                        target);
    if (!placed)
        return;
    const Key key{m_name, placed->fraction, placed->size, placed->scale};
    Rendering &r = renderings()[key];
    if (!r.image.isNull() || r.pending.isValid())
        return;
    r.pending = QtConcurrent::run([name = m_name, key] { return render(name, key); });
}

QPixmap VXImage::pixmap(const QSize &size, qreal devicePixelRatio) const
{
    QPixmap pm(size * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pm;
}
