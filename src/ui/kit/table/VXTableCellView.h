#pragma once
// Base of every form cell: knows its table and its row model, measures its own height and
// sends its named events to the table's listeners.
#include "ui/kit/controls/VXFlippedView.h"

#include <QPointer>
#include <QSharedPointer>
#include <QVariant>

class VXTableView;

class VXTableCellView : public VXFlippedView
{
    Q_OBJECT
public:
    explicit VXTableCellView(QWidget *parent = nullptr);

    VXTableView *tabelView() const;
    void setTabelView(VXTableView *table);
    QSharedPointer<QObject> viewModel() const { return m_viewModel; }

    // Builds the cell's parts; runs once after creation.
    virtual void setupConfig();
    virtual void setViewModel(const QSharedPointer<QObject> &model);
    // Base: the current frame height.
    virtual qreal getViewHeight();
    virtual void didSelect();
    // Rows the user chooses from (the options of a list): read as list items with a checked
    // state and walked with the arrow keys. Base: not such a row.
    virtual bool isChoosableRow() const { return false; }
    virtual bool isChosenRow() const { return false; }
    // What a screen reader reads for the row: base, the text of its first label.
    virtual QString rowText() const;
    // The button that Enter in a field of the same form presses (a form's main button).
    virtual QWidget *submitControl() const { return nullptr; }
    // The button that Escape presses in the popup holding the cell (a cancel button).
    virtual QWidget *cancelControl() const { return nullptr; }
    void performCellViewEventWithName(const QString &name, const QVariant &msg = QVariant());

private:
    QPointer<VXTableView> m_tabelView;
    QSharedPointer<QObject> m_viewModel;
};

// The cell's model as its own class (nullptr when it is of another class).
template <typename T>
QSharedPointer<T> VXModelAs(const QSharedPointer<QObject> &model)
{
    return qSharedPointerObjectCast<T>(model);
}
