#include "ui/kit/table/VXTableRowView.h"

#include "ui/kit/controls/VXTrackView.h"
#include "ui/kit/table/VXTableCellView.h"
#include "ui/kit/table/VXTableView.h"

#include <QMouseEvent>

VXTableRowView::VXTableRowView(VXTableView *table, const QSharedPointer<QObject> &model, QWidget *parent)
    : QWidget(parent), m_tabelView(table), m_viewModel(model)
{
    setMouseTracking(true);
}

VXTableView *VXTableRowView::tabelView() const
{
    return m_tabelView;
}

VXTableCellView *VXTableRowView::cell() const
{
    return m_cell;
}

void VXTableRowView::setCell(VXTableCellView *cell)
{
    m_cell = cell;
    if (cell) {
        cell->setParent(this);
        cell->setGeometry(rect());
        cell->show();
    }
}

bool VXTableRowView::mouseInView() const
{
    return VXMouseInView(this);
}

void VXTableRowView::updateTrackingAreas()
{
    if (mouseInView())
        mouseEntered();
    else
        mouseExited();
}

void VXTableRowView::mouseEntered()
{
    if (VXTableView *t = m_tabelView)
        t->performRowViewEventWithName(0, this);
}

void VXTableRowView::mouseExited()
{
    if (VXTableView *t = m_tabelView)
        t->performRowViewEventWithName(1, this);
}

void VXTableRowView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    mouseEntered();
}

void VXTableRowView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    mouseExited();
}

void VXTableRowView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (VXTableView *t = m_tabelView)
            t->selectRow(t->rowOfModel(m_viewModel));
    }
    event->accept();
}

void VXTableRowView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_cell)
        m_cell->setGeometry(rect());
}

void VXTableRowView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateTrackingAreas();
}
