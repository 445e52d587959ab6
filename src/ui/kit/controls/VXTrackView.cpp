/*
 * Turns pointer events, and key or screen reader presses, into one stream of numbered statuses.
 * Real events and activate() both end in reportStatus, which calls the subclass hook first and the
 * outside callback second. The press callback is separate and runs before status 2.
 */
#include "ui/kit/controls/VXTrackView.h"

#include "ui/kit/style/VXFocusRing.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

bool VXMouseInView(const QWidget *view)
{
    if (!view || !view->window() || !view->isVisible())
        return false;
    const QPoint local = view->mapFromGlobal(QCursor::pos());
    // The visible region leaves out parts clipped away by a parent, so a row scrolled out of sight
    // does not count as under the pointer.
    return view->visibleRegion().contains(local);
}

VXTrackView::VXTrackView(QWidget *parent) : VXFlippedView(parent)
{
    setMouseTracking(true);
    // Tab reaches it; a click does not take the focus from a field being typed in.
    setFocusPolicy(Qt::TabFocus);
    VXFocusRing::attach(this, 4);
}

// Reports 2, 3 and then 1 when the pointer is elsewhere, but just 2 and 3 when it rests on the
// view. A disabled view does nothing.
void VXTrackView::activate()
{
    if (!isEnabled())
        return;
    // A callback may delete this view, so the guard is checked before each later step.
    QPointer<VXTrackView> self(this);
    if (m_onMouseDown) {
        const MouseDownBlock block = m_onMouseDown;
        block(m_isSelected);
    }
    if (!self)
        return;
    reportStatus(2);
    if (self)
        reportStatus(3);
    // Back to the normal look unless the pointer rests on it.
    if (self && !mouseInView())
        reportStatus(1);
}

QString VXTrackView::vxAccessibleText() const
{
    return VXAccessible::labelText(this);
}

void VXTrackView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the number pad carries the keypad modifier and still counts; with Ctrl, Shift
        // or Alt the key goes on to the base class.
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        activate();
        event->accept();
        return;
    default:
        break;
    }
    VXFlippedView::keyPressEvent(event);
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
    // The flag suppresses the hand cursor and status 0, while leaving still reports status 1.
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
        // Copied so that a callback which replaces itself does not destroy the closure it is
        // running in.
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
    // A view can appear under a resting pointer, so its state is worked out on showing too.
    updateTrackingAreas();
}
