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
