#include "ui/main/VXMouseButton.h"

#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/style/VXFocusRing.h"
#include "ui/kit/style/VXImage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

VXMouseButton::VXMouseButton(QWidget *parent) : QAbstractButton(parent)
{
    // Tab reaches it with the kit's round ring; a click leaves the focus where it is.
    setFocusPolicy(Qt::TabFocus);
    VXFocusRing::attach(this, VXFocusRing::kPill);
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

void VXMouseButton::keyPressEvent(QKeyEvent *event)
{
    // Enter opens its settings as Space (the button's own key) does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
