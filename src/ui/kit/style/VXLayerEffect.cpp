/*
 * Draws a view and its children from one captured pixmap, so opacity, horizontal shift and
 * vertical scale act on the group as a whole. The effect is installed on demand by of(), while the
 * static readers install nothing and report identity values for a view without it. A setter that
 * really changes a value first switches the effect on or off through applyEnabled() and then asks
 * for a repaint, in which draw() combines the three values.
 */
#include "ui/kit/style/VXLayerEffect.h"

#include <QPainter>
#include <QWidget>

VXLayerEffect::VXLayerEffect(QObject *parent) : QGraphicsEffect(parent)
{
    applyEnabled();
}

VXLayerEffect *VXLayerEffect::of(QWidget *view)
{
    if (!view)
        return nullptr;
    if (auto *e = qobject_cast<VXLayerEffect *>(view->graphicsEffect()))
        return e;
    auto *e = new VXLayerEffect(view);
    // The view takes ownership, and an effect of another kind already on it is deleted, since a
    // widget holds one at a time.
    view->setGraphicsEffect(e);
    return e;
}

qreal VXLayerEffect::alphaOf(const QWidget *view)
{
    auto *e = view ? qobject_cast<VXLayerEffect *>(view->graphicsEffect()) : nullptr;
    return e ? e->alpha() : 1.0;
}

qreal VXLayerEffect::translationXOf(const QWidget *view)
{
    auto *e = view ? qobject_cast<VXLayerEffect *>(view->graphicsEffect()) : nullptr;
    return e ? e->translationX() : 0.0;
}

qreal VXLayerEffect::scaleYOf(const QWidget *view)
{
    auto *e = view ? qobject_cast<VXLayerEffect *>(view->graphicsEffect()) : nullptr;
    return e ? e->scaleY() : 1.0;
}

void VXLayerEffect::applyEnabled()
{
    // Without a change to show the view paints as if it had no effect. Qt cannot nest effects
    // that are drawn: a view with an effect inside a popup (which keeps its fade's effect)
    // would fail to paint while it animates.
    const bool identity = qFuzzyCompare(m_alpha, 1.0) && qFuzzyIsNull(m_tx) && qFuzzyCompare(m_sy, 1.0);
    setEnabled(!identity);
}

void VXLayerEffect::setAlpha(qreal alpha)
{
    alpha = qBound<qreal>(0.0, alpha, 1.0);
    if (qFuzzyCompare(alpha, m_alpha))
        return;
    m_alpha = alpha;
    applyEnabled();
    update();
}

void VXLayerEffect::setTranslationX(qreal tx)
{
    // Both sides are raised by 1 because qFuzzyCompare() is relative: against a plain 0 it would
    // accept nothing but 0.
    if (qFuzzyCompare(1.0 + tx, 1.0 + m_tx))
        return;
    m_tx = tx;
    applyEnabled();
    update();
}

void VXLayerEffect::setScaleY(qreal sy)
{
    if (qFuzzyCompare(sy, m_sy))
        return;
    m_sy = sy;
    applyEnabled();
    update();
}

void VXLayerEffect::draw(QPainter *painter)
{
    if (m_alpha <= 0.0 || m_sy <= 0.0)
        return;
    const bool identity = qFuzzyCompare(m_alpha, 1.0) && qFuzzyIsNull(m_tx) && qFuzzyCompare(m_sy, 1.0);
    if (identity) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pm = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    painter->save();
    painter->setOpacity(painter->opacity() * m_alpha);
    // Moving to the captured origin before scaling keeps offset.y() unscaled and the top edge
    // fixed: at m_sy 0.5 a pixmap 200 high covers its upper 100.
    painter->translate(offset.x() + m_tx, offset.y());
    painter->scale(1.0, m_sy);
    painter->drawPixmap(0, 0, pm);
    painter->restore();
}
