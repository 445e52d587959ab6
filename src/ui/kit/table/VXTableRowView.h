#pragma once
// One row of a form table: holds its cell, reports the pointer entering (row event 0) and
// leaving (row event 1), and selects its row on a press. A row whose cell is choosable is a
// list item for the keyboard (arrows, Home/End, Enter/Space choose) and for screen readers.
#include "ui/kit/controls/VXAccessible.h"

#include <QPointer>
#include <QSharedPointer>
#include <QWidget>

class VXTableView;
class VXTableCellView;

class VXTableRowView : public QWidget, public VXAccessibleControl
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

    // Chooses the row as a click does.
    void choose();
    bool isChoosable() const;
    // Tells a screen reader when the row was chosen or unchosen since the last call.
    void refreshAccessibleState();

    QAccessible::Role vxAccessibleRole() const override;
    QString vxAccessibleText() const override;
    std::optional<bool> vxAccessibleChecked() const override;
    void vxAccessibleActivate() override { choose(); }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<VXTableView> m_tabelView;
    QSharedPointer<QObject> m_viewModel;
    QPointer<VXTableCellView> m_cell;
    std::optional<bool> m_announcedChecked;
};
