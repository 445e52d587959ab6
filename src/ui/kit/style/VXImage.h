#pragma once
// Images by name: the SVG artwork compiled in under ":/images/<name>.svg", rendered at the
// exact device size it is drawn at, so it stays crisp at every scale factor. Icon-sized
// renderings are kept and reused, so repaints (hover, selection) only copy pixels; a large
// picture can be rendered ahead on a worker for its first paint.
#include <QPixmap>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;
class QWidget;

class VXImage
{
public:
    VXImage() = default;
    // The image of that name; a null image when there is none.
    static VXImage named(const QString &name);

    bool isNull() const { return m_name.isEmpty(); }
    QString name() const { return m_name; }
    // The natural size in points (the SVG's own size).
    QSizeF size() const { return m_size; }
    void paint(QPainter *painter, const QRectF &target) const;
    // Starts rendering the image on a worker for a paint of the widget into target (widget
    // coordinates) soon after, such as its first one; that paint then finds it ready.
    void prepare(const QWidget *widget, const QRectF &target) const;
    // A bitmap at the given size and device pixel ratio.
    QPixmap pixmap(const QSize &size, qreal devicePixelRatio = 1.0) const;

    bool operator==(const VXImage &o) const { return m_name == o.m_name; }

private:
    QString m_name;
    QSizeF m_size;
};
