/*
 * Shows a slice of m_items through a pool of reused row widgets. The scroll bar's value is the
 * index of the first item shown, so slot i holds item value + i. New items and resizes go through
 * relayout, which sets the range, grows the pool and ends in bind; scrolling and moves of the
 * current row only need bind. Clicks and activateCurrent both end in activated with an item index,
 * not a slot.
 */
#include "ui/appchooser/VXAppRowList.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

VXAppRowList::VXAppRowList(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("appListScrollBar"));
    m_scroll->setSingleStep(1);
    // setRange in relayout can clamp the value and so run bind before the pool has grown; bind
    // therefore loops over the rows that exist.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this] { bind(); });
}

void VXAppRowList::setItems(const QList<VXAppRowItem> &items)
{
    m_items = items;
    // The lower bound -1 keeps "no current row" across new items, while an index past the end
    // moves to the last: 9 with four items becomes 3.
    m_current = items.isEmpty() ? -1 : qBound(-1, m_current, int(items.size()) - 1);
    relayout();
}

int VXAppRowList::visibleCount() const
{
    // A row that fits only partly is not counted: 100 px gives 2. The minimum of 1 keeps paging
    // and the pool from dropping to zero.
    return qMax(1, height() / VXAppRowButton::kHeight);
}

int VXAppRowList::firstShown() const
{
    return m_scroll->value();
}

void VXAppRowList::relayout()
{
    const int count = visibleCount();
    // 20 items in 320 px: 8 fit, 12 are hidden, so the range is 0 to 12 and the last position
    // shows items 12 to 19.
    const int hidden = qMax(0, int(m_items.size()) - count);
    m_scroll->setRange(0, hidden);
    m_scroll->setPageStep(count);
    m_scroll->setVisible(hidden > 0);
    const int scrollWidth = hidden > 0 ? m_scroll->sizeHint().width() : 0;
    m_scroll->setGeometry(width() - scrollWidth, 0, scrollWidth, height());
    // The pool only grows; after the list gets smaller, bind hides the surplus rows.
    while (m_rows.size() < count) {
        auto *row = new VXAppRowButton(this);
        // The slot is captured instead of an item index, because the same widget shows other items
        // after scrolling; the index is worked out at the click.
        const int slot = int(m_rows.size());
        connect(row, &QAbstractButton::clicked, this, [this, slot] {
            const int index = firstShown() + slot;
            if (index < m_items.size()) {
                m_current = index;
                Q_EMIT activated(index);
            }
        });
        m_rows << row;
    }
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setGeometry(0, i * VXAppRowButton::kHeight, width() - scrollWidth, VXAppRowButton::kHeight);
    bind();
}

void VXAppRowList::bind()
{
    const int first = firstShown();
    const int count = visibleCount();
    for (int i = 0; i < m_rows.size(); ++i) {
        const int index = first + i;
        VXAppRowButton *row = m_rows[i];
        if (i < count && index < m_items.size()) {
            row->setItem(m_items[index]);
            row->setCurrent(index == m_current);
            row->show();
        } else {
            row->hide();
        }
    }
}

VXAppRowButton *VXAppRowList::rowFor(int index) const
{
    const int slot = index - firstShown();
    // isVisible() is also false while a parent is hidden, so this gives null before the list is on
    // screen; shownRows tests isHidden(), which ignores the parents.
    if (slot < 0 || slot >= m_rows.size() || index >= m_items.size() || !m_rows[slot]->isVisible())
        return nullptr;
    return m_rows[slot];
}

QList<VXAppRowButton *> VXAppRowList::shownRows() const
{
    QList<VXAppRowButton *> rows;
    for (const auto &row : m_rows)
        if (row && !row->isHidden())
            rows << row;
    return rows;
}

void VXAppRowList::setCurrentIndex(int index)
{
    m_current = m_items.isEmpty() ? -1 : qBound(0, index, int(m_items.size()) - 1);
    // Keep the current row in view.
    if (m_current >= 0) {
        // Scrolls just far enough: with 8 rows from item 0, index 10 sets the value to 3, showing
        // items 3 to 10.
        const int count = visibleCount();
        if (m_current < firstShown())
            m_scroll->setValue(m_current);
        else if (m_current >= firstShown() + count)
            m_scroll->setValue(m_current - count + 1);
    }
    // An unchanged scroll value sends no signal, so the highlight would stay on the old row
    // without this call.
    bind();
}

bool VXAppRowList::moveCurrent(int delta)
{
    if (m_items.isEmpty())
        return false;
    // With no current row, moving down starts at the first item and moving up at the last.
    setCurrentIndex(m_current < 0 ? (delta > 0 ? 0 : int(m_items.size()) - 1) : m_current + delta);
    return true;
}

void VXAppRowList::activateCurrent()
{
    if (m_current >= 0 && m_current < m_items.size())
        Q_EMIT activated(m_current);
}

void VXAppRowList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void VXAppRowList::wheelEvent(QWheelEvent *event)
{
    // One row per notch (120), with the rest of a touchpad's small steps kept.
    m_wheelRest += event->angleDelta().y();
    // Steps of 50, 50 and 50 add up to 150: one row is scrolled and 30 stays for the next event.
    const int rows = m_wheelRest / 120;
    m_wheelRest -= rows * 120;
    if (rows != 0)
        m_scroll->setValue(m_scroll->value() - rows);
    event->accept();
}

void VXAppRowList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down: moveCurrent(1); break;
    case Qt::Key_Up: moveCurrent(-1); break;
    case Qt::Key_PageDown: moveCurrent(visibleCount()); break;
    case Qt::Key_PageUp: moveCurrent(-visibleCount()); break;
    case Qt::Key_Home: setCurrentIndex(0); break;
    case Qt::Key_End: setCurrentIndex(int(m_items.size()) - 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: activateCurrent(); break;
    // Returns before accept(), so keys the list does not use can go on to the parent.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}
