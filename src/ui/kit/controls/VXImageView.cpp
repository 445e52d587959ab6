#include "ui/kit/controls/VXImageView.h"

#include <QPainter>

QRectF VXFitRect(const QSizeF &imageSize, const QRectF &bounds)
{
    if (imageSize.isEmpty() || bounds.isEmpty())
        return QRectF();
    const QSizeF s = imageSize.scaled(bounds.size(), Qt::KeepAspectRatio);
    return QRectF(bounds.x() + (bounds.width() - s.width()) / 2, bounds.y() + (bounds.height() - s.height()) / 2,
                  s.width(), s.height());
}

VXImageView::VXImageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VXImageView::setImage(const VXImage &image)
{
    if (m_image == image)
        return;
    m_image = image;
    update();
}

QSize VXImageView::sizeHint() const
{
    return m_image.isNull() ? QSize() : m_image.size().toSize();
}

void VXImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_image.paint(&p, VXFitRect(m_image.size(), rect()));
}

void VXImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The size is final before the first paint (a widget shown for the first time gets it
    // then): the picture is rendered meanwhile.
    m_image.prepare(this, VXFitRect(m_image.size(), rect()));
}
