/*
 * Hosts one cell and turns pointer, keyboard and accessibility input into calls on the table. The
 * row keeps its model rather than an index and has the table look the index up when it is needed,
 * so it stays right after rows move. A left press, Enter, Space and a screen reader's activation
 * end in choose(), while the arrows, Home and End only move the focus.
 */
#include "ui/kit/table/VXTableRowView.h"

#include "ui/kit/controls/VXTrackView.h"
#include "ui/kit/table/VXTableCellView.h"
#include "ui/kit/table/VXTableView.h"

#include "ui/kit/style/VXFocusRing.h"

#include <QKeyEvent>
#include <QMouseEvent>

VXTableRowView::VXTableRowView(VXTableView *table, const QSharedPointer<QObject> &model, QWidget *parent)
    : QWidget(parent), m_tabelView(table), m_viewModel(model)
{
    setMouseTracking(true);
    // The table decides which choosable row Tab reaches (VXTableView::updateRowFocus).
    setFocusPolicy(Qt::NoFocus);
    VXFocusRing::attach(this, 4);
}

bool VXTableRowView::isChoosable() const
{
    return m_cell && m_cell->isChoosableRow();
}

void VXTableRowView::choose()
{
    if (VXTableView *t = m_tabelView)
        t->selectRow(t->rowOfModel(m_viewModel));
}

void VXTableRowView::refreshAccessibleState()
{
    const std::optional<bool> checked = vxAccessibleChecked();
    if (checked == m_announcedChecked)
        return;
    // The first state is recorded silently because nothing has changed yet: going from no value to
    // false says nothing, going from false to true notifies.
    const bool known = m_announcedChecked.has_value();
    m_announcedChecked = checked;
    if (known)
        VXAccessible::notifyStateChanged(this);
}

QAccessible::Role VXTableRowView::vxAccessibleRole() const
{
    return isChoosable() ? QAccessible::ListItem : QAccessible::NoRole;
}

QString VXTableRowView::vxAccessibleText() const
{
    return m_cell ? m_cell->rowText() : QString();
}

std::optional<bool> VXTableRowView::vxAccessibleChecked() const
{
    if (!isChoosable())
        return std::nullopt;
    return m_cell->isChosenRow();
}

void VXTableRowView::keyPressEvent(QKeyEvent *event)
{
    VXTableView *t = m_tabelView;
    // Keys with a modifier other than the keypad's go to the base class, so Shift+Down is not
    // taken here but the keypad's arrows are.
    if (!t || !isChoosable() || (event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int row = t->rowOfModel(m_viewModel);
    switch (event->key()) {
    case Qt::Key_Up:
        t->focusChoosableRow(row, -1);
        break;
    case Qt::Key_Down:
        t->focusChoosableRow(row, 1);
        break;
    case Qt::Key_Home:
        // The search adds the direction before it tests a row, so -1 with 1 begins at row 0.
        t->focusChoosableRow(-1, 1);
        break;
    case Qt::Key_End:
        t->focusChoosableRow(t->numberOfRows(), -1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted even when there was no further row to go to, so an arrow at the end of the list
    // does not travel on and scroll the table.
    event->accept();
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
        // The row becomes the cell's owner. Changing the parent hides a widget, hence the show()
        // below. A previous cell is not removed here; reloadData() does that.
        cell->setParent(this);
        cell->setGeometry(rect());
        cell->show();
    }
}

bool VXTableRowView::mouseInView() const
{
    return VXMouseInView(this);
}

// Reports the current state even if it is unchanged, so listeners must bear the same event twice
// in a row.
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
    if (event->button() == Qt::LeftButton)
        choose();
    // Presses the cell's widgets ignore arrive here; accepting them, whatever the button, keeps
    // them from the widgets behind.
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
