#include "ui/kit/style/VXImage.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>

namespace {
QSvgRenderer *rendererFor(const QString &name)
{
    // One renderer per image for the life of the process: the set is small and fixed.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return it->get();
    const QString path = QStringLiteral(":/images/%1.svg").arg(name);
    std::shared_ptr<QSvgRenderer> r;
    if (!name.isEmpty() && QFile::exists(path)) {
        r = std::make_shared<QSvgRenderer>(path);
        if (!r->isValid())
            r.reset();
    }
    cache.insert(name, r);
    return r.get();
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
    if (QSvgRenderer *r = rendererFor(m_name))
        r->render(painter, target);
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
