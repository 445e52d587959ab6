#include "ui/main/VXMouseButton.h"

#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/style/VXImage.h"

#include <QMouseEvent>
#include <QPainter>

VXMouseButton::VXMouseButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void VXMouseButton::setIsSelected(bool selected)
{
    if (m_isSelected == selected)
        return;
    m_isSelected = selected;
    update();
}

QString VXMouseButton::imageName() const
{
    return m_isSelected ? QStringLiteral("btn_focus_hl") : QStringLiteral("btn_focus");
}

QSize VXMouseButton::sizeHint() const
{
    return VXImage::named(QStringLiteral("btn_focus")).size().toSize();
}

void VXMouseButton::paintEvent(QPaintEvent *)
{
    // No pressed look: only the selected state changes the picture.
    QPainter p(this);
    const VXImage image = VXImage::named(imageName());
    image.paint(&p, VXFitRect(image.size(), QRectF(rect())));
}

void VXMouseButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    const VXImage image = VXImage::named(imageName());
    image.prepare(this, VXFitRect(image.size(), QRectF(rect())));
}

void VXMouseButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is not another click.
    event->accept();
}
