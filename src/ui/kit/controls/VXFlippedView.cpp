/*
 * Stores a layer's background, radius and border, asking for a repaint at each change. The drawing
 * itself is in VXPaintLayer, which keeps no state, so other widgets can pass their own values. It
 * opens a painter on the widget, so call it from that widget's paint event with no other painter
 * active there.
 */
#include "ui/kit/controls/VXFlippedView.h"

#include <QPainter>
#include <QPainterPath>

VXFlippedView::VXFlippedView(QWidget *parent) : QWidget(parent) {}

void VXFlippedView::setLayerBackgroundColor(const QColor &color)
{
    m_bg = color;
    update();
}

void VXFlippedView::setLayerCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void VXFlippedView::setLayerBorderWidth(qreal width)
{
    m_borderWidth = width;
    update();
}

void VXFlippedView::setLayerBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void VXFlippedView::paintEvent(QPaintEvent *)
{
    VXPaintLayer(this, m_bg, m_radius, m_borderWidth, m_borderColor);
}

void VXPaintLayer(QWidget *view, const QColor &bg, qreal radius, qreal borderWidth, const QColor &borderColor)
{
    const bool hasBg = bg.isValid() && bg.alpha() > 0;
    const bool hasBorder = borderWidth > 0 && borderColor.isValid() && borderColor.alpha() > 0;
    if (!hasBg && !hasBorder)
        return;
    QPainter p(view);
    p.setRenderHint(QPainter::Antialiasing);
    // The border lies inside the bounds, as a layer's does.
    const qreal inset = hasBorder ? borderWidth / 2.0 : 0.0;
    const QRectF r = QRectF(view->rect()).adjusted(inset, inset, -inset, -inset);
    // The radius follows the inset and is capped at half the shorter side: a 100 by 30 view with
    // border 2 and radius 20 gives min(19, 14) = 14.
    const qreal rr = qMax<qreal>(0.0, qMin(radius - inset, qMin(r.width(), r.height()) / 2.0));
    QPainterPath path;
    path.addRoundedRect(r, rr, rr);
    if (hasBg)
        p.fillPath(path, bg);
    if (hasBorder) {
        p.setPen(QPen(borderColor, borderWidth));
        p.drawPath(path);
    }
}
