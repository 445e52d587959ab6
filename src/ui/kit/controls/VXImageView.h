#pragma once
// Shows one image of the set, scaled into its bounds with its proportions kept.
#include "ui/kit/style/VXImage.h"

#include <QWidget>

class VXImageView : public QWidget
{
    Q_OBJECT
public:
    explicit VXImageView(QWidget *parent = nullptr);

    VXImage image() const { return m_image; }
    void setImage(const VXImage &image);
    void setImageName(const QString &name) { setImage(VXImage::named(name)); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    VXImage m_image;
};

// The rectangle an image of that size takes when fitted and centred in the bounds.
QRectF VXFitRect(const QSizeF &imageSize, const QRectF &bounds);
