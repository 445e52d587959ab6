#pragma once
// One row of a form table: holds its cell, reports the pointer entering (row event 0) and
// leaving (row event 1), and selects its row on a press.
#include <QPointer>
#include <QSharedPointer>
#include <QWidget>

class VXTableView;
class VXTableCellView;

class VXTableRowView : public QWidget
{
    Q_OBJECT
public:
    VXTableRowView(VXTableView *table, const QSharedPointer<QObject> &model, QWidget *parent = nullptr);

    VXTableView *tabelView() const;
    QSharedPointer<QObject> viewModel() const { return m_viewModel; }
    void setViewModel(const QSharedPointer<QObject> &model) { m_viewModel = model; }
    VXTableCellView *cell() const;
    void setCell(VXTableCellView *cell);

    bool mouseInView() const;
    void updateTrackingAreas();
    void mouseEntered();
    void mouseExited();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<VXTableView> m_tabelView;
    QSharedPointer<QObject> m_viewModel;
    QPointer<VXTableCellView> m_cell;
};
