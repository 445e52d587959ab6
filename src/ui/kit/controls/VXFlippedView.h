#pragma once
// A plain view with the looks of a layer: background, rounded corners and a border. Its
// coordinates start at the top-left corner, y growing downwards.
#include <QColor>
#include <QWidget>

class VXFlippedView : public QWidget
{
    Q_OBJECT
public:
    explicit VXFlippedView(QWidget *parent = nullptr);

    QColor layerBackgroundColor() const { return m_bg; }
    void setLayerBackgroundColor(const QColor &color);
    qreal layerCornerRadius() const { return m_radius; }
    void setLayerCornerRadius(qreal radius);
    qreal layerBorderWidth() const { return m_borderWidth; }
    void setLayerBorderWidth(qreal width);
    QColor layerBorderColor() const { return m_borderColor; }
    void setLayerBorderColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_bg = QColor(0, 0, 0, 0);
    qreal m_radius = 0;
    qreal m_borderWidth = 0;
    QColor m_borderColor = QColor(0, 0, 0, 0);
};

// Paints a layer look (used by views and buttons alike).
void VXPaintLayer(QWidget *view, const QColor &bg, qreal radius, qreal borderWidth, const QColor &borderColor);
