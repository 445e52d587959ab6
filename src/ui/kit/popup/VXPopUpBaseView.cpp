/*
 * Provides the defaults that popup views override and links each popup to its surroundings: events
 * go to the manager, while layout requests go to the overlay that is its parent. Both links may be
 * absent, and the calls then do nothing.
 */
#include "ui/kit/popup/VXPopUpBaseView.h"

#include "ui/kit/controls/VXAccessible.h"
#include "ui/kit/controls/VXLogoButton.h"
#include "ui/kit/popup/VXPopUpContentView.h"
#include "ui/kit/table/VXTableCellView.h"
#include "ui/kit/popup/VXPopUpManager.h"
#include "ui/kit/style/VXColor.h"
#include "util/VXLog.h"

#include <QMouseEvent>

VXPopUpBaseView::VXPopUpBaseView(QWidget *parent) : VXFlippedView(parent) {}

VXPopUpBaseView::~VXPopUpBaseView()
{
    VXLog(VXLogDealloc, "%@ dealloc", QString::fromLatin1(metaObject()->className()));
}

VXPopUpManager *VXPopUpBaseView::mgr() const
{
    return m_mgr;
}

void VXPopUpBaseView::setMgr(VXPopUpManager *mgr)
{
    m_mgr = mgr;
}

void VXPopUpBaseView::setupConfig()
{
    setLayerBackgroundColor(VXColor::appStyle_FFFFFF(1));
}

void VXPopUpBaseView::updateModel(const QSharedPointer<QObject> &model)
{
    m_viewModel = model;
}

QPointF VXPopUpBaseView::popUpPositioning() const
{
    return QPointF(0, 0);
}

// Also the marker for "no centre": the overlay then uses popUpPositioning().
QPointF VXPopUpBaseView::popUpCenter() const
{
    return QPointF(0, 0);
}

QSizeF VXPopUpBaseView::viewSize() const
{
    return QSizeF(size());
}

void VXPopUpBaseView::performEventWithName(const QString &name, const QVariant &msg)
{
    if (VXPopUpManager *m = m_mgr)
        m->performEventWithName(name, msg);
}

void VXPopUpBaseView::setNeedsPopUpLayout()
{
    // Works only while the overlay is the direct parent, as it is once the popup has been shown.
    if (auto *content = qobject_cast<VXPopUpContentView *>(parentWidget()))
        content->layoutPopUp();
}

void VXPopUpBaseView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void VXPopUpBaseView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

// Looks in order at the control set by the popup, the arrows, then the table cells. The searched
// candidates must be visible and enabled, while a control set explicitly is returned as it is.
QWidget *VXPopUpBaseView::cancelControl() const
{
    if (m_cancelControl)
        return m_cancelControl;
    const auto arrows = findChildren<VXLogoButton *>();
    for (VXLogoButton *arrow : arrows)
        if (arrow->isVisible() && arrow->isEnabled())
            return arrow;
    const auto cells = findChildren<VXTableCellView *>();
    for (VXTableCellView *cell : cells) {
        QWidget *cancel = cell->isVisible() ? cell->cancelControl() : nullptr;
        if (cancel && cancel->isVisible() && cancel->isEnabled())
            return cancel;
    }
    return nullptr;
}

bool VXPopUpBaseView::escapePressed()
{
    // A false result lets the overlay fall back to closing through its cover.
    return VXAccessible::activate(cancelControl());
}
