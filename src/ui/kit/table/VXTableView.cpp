/*
 * Shows a list of model objects as stacked rows, where the class of a model names the cell that
 * displays it. A reload measures the rows with hidden cells, one per cell name, then reuses or
 * creates the visible rows and cells, places them and picks the row that Tab reaches. Events from
 * cells and rows are looked up by name and passed to a listener with the row index found from the
 * model at that moment. m_rows and m_heights run parallel to m_dataSource by index, and
 * reloadData() brings them into step with it.
 */
#include "ui/kit/table/VXTableView.h"

#include "ui/kit/VXClassFactory.h"
#include "ui/kit/table/VXTableCellView.h"
#include "ui/kit/table/VXTableRowView.h"
#include "util/VXLog.h"

#include <QApplication>
#include <QScrollBar>

#include <cmath>

namespace VXTableCellRegistry {
// Register a class before a table first needs it, since the plain cell made in its place is kept
// under that name for measuring.
void add(const QString &cellClassName, std::function<VXTableCellView *()> maker)
{
    VXClassFactory<VXTableCellView>::add(cellClassName, std::move(maker));
}
} // namespace VXTableCellRegistry

VXTableView::VXTableView(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll area must leave the document's size alone, because layoutRows() sets it from the
    // row heights.
    setWidgetResizable(false);
    // The rows and the fields in them take the focus, not the scrolling frame.
    setFocusPolicy(Qt::NoFocus);
    // A thin bar in the kit's greys, without arrows, instead of the platform's classic one.
    verticalScrollBar()->setObjectName(QStringLiteral("thinScrollBar"));
    verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { width: %1px; background: transparent; margin: 2px 0; }"
        "QScrollBar::handle:vertical { background: #D1D1D1; border-radius: %2px; min-height: 24px; }"
        "QScrollBar::handle:vertical:hover { background: #909090; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; background: none; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                                           .arg(kScrollBarWidth)
                                           .arg(kScrollBarWidth / 2));
    m_document = new QWidget();
    setWidget(m_document);
    // The form shows the popup's own background through it.
    for (QWidget *w : {static_cast<QWidget *>(this), viewport(), m_document}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, Qt::transparent);
        p.setColor(QPalette::Base, Qt::transparent);
        w->setPalette(p);
        w->setAutoFillBackground(false);
    }
}

void VXTableView::setCanVerticalScroll(bool allowed)
{
    m_canVerticalScroll = allowed;
    // Fixed forms never show a scroll bar; their content is sized to fit.
    setVerticalScrollBarPolicy(allowed ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void VXTableView::addCellViewEventListenerWithName(const QString &name, CellEventBlock block)
{
    // One block per name: adding another under the same name replaces the first.
    m_cellViewEventDic.insert(name, std::move(block));
}

void VXTableView::performCellViewEventWithName(const QString &name, const QVariant &msg, VXTableCellView *cellView)
{
    const QSharedPointer<QObject> model = cellView ? cellView->viewModel() : QSharedPointer<QObject>();
    const int row = rowOfModel(model);
    const auto it = m_cellViewEventDic.constFind(name);
    if (it == m_cellViewEventDic.constEnd() || !it.value())
        return;
    // Called through a copy, because the block may remove or replace listeners and would otherwise
    // destroy the function that is running.
    const CellEventBlock block = it.value();
    block(row, model, msg);
}

void VXTableView::removeAllCellViewEvent()
{
    m_cellViewEventDic.clear();
}

void VXTableView::addRowViewEventListenerWithName(unsigned name, RowEventBlock block)
{
    m_rowViewEventDic.insert(name, std::move(block));
}

void VXTableView::performRowViewEventWithName(unsigned name, VXTableRowView *rowView)
{
    const auto it = m_rowViewEventDic.constFind(name);
    if (it == m_rowViewEventDic.constEnd() || !it.value() || !rowView)
        return;
    const RowEventBlock block = it.value();
    // This reference keeps the model alive even if the block reloads the table and the row takes
    // another model.
    const QSharedPointer<QObject> model = rowView->viewModel();
    block(rowOfModel(model), model);
}

void VXTableView::removeAllRowViewEvent()
{
    m_rowViewEventDic.clear();
}

QString VXTableView::getCellNameWithId(const QObject *model) const
{
    // The class is read at run time from the meta object, so a model subclass without Q_OBJECT
    // reports its base's name and gets the base's cell.
    return model ? VXClassNameWithoutModel(QString::fromLatin1(model->metaObject()->className())) : QString();
}

VXTableCellView *VXTableView::createCellView(const QString &cellName)
{
    VXTableCellView *cell = VXClassFactory<VXTableCellView>::create(cellName);
    if (!cell) {
        VXLog(VXLogDebug, "no cell registered as %@", cellName);
        cell = new VXTableCellView();
    }
    // Runs before the table and the model are set, so an override of setupConfig() can rely on
    // neither.
    cell->setupConfig();
    return cell;
}

// Compares pointers, not contents. A model listed at rows 1 and 3 is reported as row 1.
int VXTableView::rowOfModel(const QSharedPointer<QObject> &model) const
{
    if (!model)
        return kNotFound;
    for (int i = 0; i < m_dataSource.size(); ++i)
        if (m_dataSource.at(i) == model)
            return i;
    return kNotFound;
}

// Returns a cell bound to the row's model: the shared measuring cell for type 1, otherwise the one
// to display. A new display cell, or the blank one for a row out of range, has no parent yet, so
// the caller must take it over, as reloadData() does with setCell().
VXTableCellView *VXTableView::setupCellConfigWithTableView(int row, int type)
{
    if (m_dataSource.isEmpty() || row < 0 || row >= m_dataSource.size())
        return new VXTableCellView();
    const QSharedPointer<QObject> model = m_dataSource.at(row);
    const QString name = getCellNameWithId(model.data());
    VXTableCellView *cell = nullptr;
    if (type == 1) {
        // The measuring instance is never shown, so measuring a row never touches what another
        // row displays (or the model its fields write into).
        cell = m_cellViewDic.value(name);
        if (!cell) {
            cell = createCellView(name);
            cell->setObjectName(name);
            cell->setParent(this);
            cell->setVisible(false);
            m_cellViewDic.insert(name, cell);
        }
        // The width comes first, since a height can depend on how text wraps. Rows of one class
        // share this cell, so each must be read before the next is set up.
        cell->resize(viewport()->width(), cell->height());
    } else {
        VXTableRowView *rowView = rowViewAt(row);
        // The object name records which kind of cell was built: a row whose new model needs the
        // same kind keeps its widgets, another gets a fresh cell.
        if (rowView && rowView->cell() && rowView->cell()->objectName() == name)
            cell = rowView->cell();
        if (!cell) {
            cell = createCellView(name);
            cell->setObjectName(name);
        }
    }
    cell->setTabelView(this);
    cell->setViewModel(model);
    return cell;
}

VXTableRowView *VXTableView::rowViewAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).data() : nullptr;
}

VXTableCellView *VXTableView::cellAt(int row) const
{
    VXTableRowView *r = rowViewAt(row);
    return r ? r->cell() : nullptr;
}

qreal VXTableView::rowHeight(int row) const
{
    return row >= 0 && row < m_heights.size() ? m_heights.at(row) : 0;
}

void VXTableView::selectRow(int row)
{
    if (row < 0 || row >= m_dataSource.size() || row == m_selectedRow)
        return;
    // Stored before the callback, so didSelect() finds the new selection and a nested call for the
    // same row returns at once.
    m_selectedRow = row;
    if (VXTableCellView *cell = cellAt(row))
        cell->didSelect();
}

void VXTableView::reloadData()
{
    const int count = int(m_dataSource.size());
    // The selection is an index, not a model: with 3 rows left a selected 4 is dropped, while a
    // selected 1 stays whatever model is now there.
    if (m_selectedRow >= count)
        m_selectedRow = kNotFound;
    measureRows();
    // Rows beyond the new count go; a reload often runs inside one of their own events.
    while (m_rows.size() > count) {
        if (VXTableRowView *r = m_rows.takeLast()) {
            r->hide();
            r->deleteLater();
        }
    }
    for (int i = 0; i < count; ++i) {
        VXTableRowView *rowView = rowViewAt(i);
        if (!rowView) {
            rowView = new VXTableRowView(this, m_dataSource.at(i), m_document);
            // A slot whose row view was destroyed is refilled in place, which keeps the indexes of
            // the other rows.
            if (i < m_rows.size())
                m_rows[i] = rowView;
            else
                m_rows.append(rowView);
        }
        rowView->setViewModel(m_dataSource.at(i));
        VXTableCellView *old = rowView->cell();
        VXTableCellView *cell = setupCellConfigWithTableView(i, 0);
        if (cell != old) {
            if (old) {
                // Hidden now because deletion waits for the event loop, and until then the old
                // cell would share the row with the new one.
                old->hide();
                old->deleteLater();
            }
            rowView->setCell(cell);
        }
    }
    layoutRows();
}

void VXTableView::measureRows()
{
    m_heights.clear();
    for (int i = 0; i < m_dataSource.size(); ++i) {
        VXTableCellView *cell = setupCellConfigWithTableView(i, 1);
        // A negative height would pull the following rows upwards, so it counts as 0.
        m_heights.append(qMax<qreal>(0, cell->getViewHeight()));
    }
}

void VXTableView::layoutRows()
{
    const int w = viewport()->width();
    qreal y = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        VXTableRowView *r = m_rows.at(i);
        if (!r)
            continue;
        // Edges are rounded rather than heights, so rows meet without gaps and fractions do not
        // pile up: two heights of 20.4 give edges at 0, 20 and 41, rows of 20 and 21.
        const int top = int(std::lround(y));
        y += rowHeight(i);
        r->setGeometry(0, top, w, int(std::lround(y)) - top);
        r->show();
    }
    m_document->resize(w, int(std::lround(y)));
    updateRowFocus();
}

// Steps from fromRow by direction (1 or -1; 0 would never advance), passing over hidden and
// unchoosable rows. The start itself is not tested, so it may lie just outside the list. There is
// no wrapping: at the end it returns false and the focus stays.
bool VXTableView::focusChoosableRow(int fromRow, int direction)
{
    for (int i = fromRow + direction; i >= 0 && i < m_rows.size(); i += direction) {
        VXTableRowView *r = m_rows.at(i);
        if (r && r->isChoosable() && r->isVisible()) {
            ensureWidgetVisible(r, 0, 0);
            // Works on a row with Qt::NoFocus too, as the policy governs only Tab and clicks; the
            // call below then moves the Tab stop here.
            r->setFocus(Qt::OtherFocusReason);
            updateRowFocus();
            return true;
        }
    }
    return false;
}

// Leaves at most one row open to Tab: the focused one, else the first chosen, else the first
// choosable. With rows 2 to 4 choosable and 3 chosen, Tab lands on 3; once Down has moved the
// focus to 4, row 4 is the stop.
void VXTableView::updateRowFocus()
{
    QWidget *focus = QApplication::focusWidget();
    VXTableRowView *tabStop = nullptr;
    VXTableRowView *first = nullptr;
    VXTableRowView *chosen = nullptr;
    for (const QPointer<VXTableRowView> &r : std::as_const(m_rows)) {
        if (!r || !r->isChoosable())
            continue;
        if (!first)
            first = r;
        // isChoosable() has already established that the row has a cell.
        if (!chosen && r->cell()->isChosenRow())
            chosen = r;
        if (r == focus)
            tabStop = r;
    }
    if (!tabStop)
        tabStop = chosen ? chosen : first;
    for (const QPointer<VXTableRowView> &r : std::as_const(m_rows)) {
        if (!r)
            continue;
        // Without a choosable row tabStop is null and no row matches it, so Tab passes them by.
        r->setFocusPolicy(r == tabStop ? Qt::TabFocus : Qt::NoFocus);
        r->refreshAccessibleState();
    }
}

// Measures and places the rows again without a reload, so the cells on show are not bound to their
// models anew.
void VXTableView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Paragraph rows are as high as their text wrapped at the new width.
    measureRows();
    layoutRows();
}
