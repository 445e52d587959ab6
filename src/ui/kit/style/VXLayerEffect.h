#pragma once
// What a layer-backed view can do beyond painting: an opacity, a horizontal translation and a
// vertical scale (anchored at the top edge), applied to the view and its subviews together.
// The popup animations drive these three values.
#include <QGraphicsEffect>

class QWidget;

class VXLayerEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    explicit VXLayerEffect(QObject *parent = nullptr);

    // The effect of a view, installed on first use.
    static VXLayerEffect *of(QWidget *view);
    // The current values of a view (identity when it has no effect).
    static qreal alphaOf(const QWidget *view);
    static qreal translationXOf(const QWidget *view);
    static qreal scaleYOf(const QWidget *view);

    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);
    qreal translationX() const { return m_tx; }
    void setTranslationX(qreal tx);
    qreal scaleY() const { return m_sy; }
    void setScaleY(qreal sy);

protected:
    void draw(QPainter *painter) override;

private:
    void applyEnabled();

private:
    qreal m_alpha = 1.0;
    qreal m_tx = 0.0;
    qreal m_sy = 1.0;
};
