/*
 * Gives form cells neutral defaults, with empty setup and selection hooks and the current height
 * as the measured one. Named events go to the table together with the cell, from whose model the
 * table finds the row.
 */
#include "ui/kit/table/VXTableCellView.h"

#include "ui/kit/controls/VXAccessible.h"

#include "ui/kit/table/VXTableView.h"

VXTableCellView::VXTableCellView(QWidget *parent) : VXFlippedView(parent) {}

VXTableView *VXTableCellView::tabelView() const
{
    return m_tabelView;
}

void VXTableCellView::setTabelView(VXTableView *table)
{
    m_tabelView = table;
}

void VXTableCellView::setupConfig() {}

void VXTableCellView::setViewModel(const QSharedPointer<QObject> &model)
{
    m_viewModel = model;
}

qreal VXTableCellView::getViewHeight()
{
    return height();
}

void VXTableCellView::didSelect() {}

void VXTableCellView::performCellViewEventWithName(const QString &name, const QVariant &msg)
{
    // The table is held weakly, so a cell without one drops the event.
    if (VXTableView *t = m_tabelView)
        t->performCellViewEventWithName(name, msg, this);
}

QString VXTableCellView::rowText() const
{
    return VXAccessible::labelText(this);
}
