#include "ui/kit/controls/VXTrackView.h"

#include <QCursor>
#include <QMouseEvent>

bool VXMouseInView(const QWidget *view)
{
    if (!view || !view->window() || !view->isVisible())
        return false;
    const QPoint local = view->mapFromGlobal(QCursor::pos());
    return view->visibleRegion().contains(local);
}

VXTrackView::VXTrackView(QWidget *parent) : VXFlippedView(parent)
{
    setMouseTracking(true);
}

void VXTrackView::setIsSelected(bool selected)
{
    m_isSelected = selected;
}

bool VXTrackView::mouseInView() const
{
    return VXMouseInView(this);
}

void VXTrackView::updateTrackingAreas()
{
    if (mouseInView())
        mouseEntered();
    else
        mouseExited();
}

void VXTrackView::mouseEntered()
{
    if (m_isForbidEffect)
        return;
    setCursor(Qt::PointingHandCursor);
    reportStatus(0);
}

void VXTrackView::mouseExited()
{
    setCursor(Qt::ArrowCursor);
    reportStatus(1);
}

void VXTrackView::statusDidChange(unsigned) {}

void VXTrackView::reportStatus(unsigned status)
{
    statusDidChange(status);
    if (m_statusChanged) {
        const StatusBlock block = m_statusChanged;
        block(status);
    }
}

void VXTrackView::enterEvent(QEnterEvent *event)
{
    VXFlippedView::enterEvent(event);
    mouseEntered();
}

void VXTrackView::leaveEvent(QEvent *event)
{
    VXFlippedView::leaveEvent(event);
    mouseExited();
}

void VXTrackView::mousePressEvent(QMouseEvent *event)
{
    setCursor(Qt::ArrowCursor);
    if (m_onMouseDown) {
        const MouseDownBlock block = m_onMouseDown;
        block(m_isSelected);
    }
    reportStatus(2);
    // Kept here so that the release comes back to this view.
    event->accept();
}

void VXTrackView::mouseReleaseEvent(QMouseEvent *event)
{
    reportStatus(3);
    event->accept();
}

void VXTrackView::showEvent(QShowEvent *event)
{
    VXFlippedView::showEvent(event);
    updateTrackingAreas();
}
