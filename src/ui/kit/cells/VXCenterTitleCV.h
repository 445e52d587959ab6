/*
 * Pairs a value model with the row that draws it. The row keeps a shared pointer to the model and
 * reads title, selection and event name from it; actionKey is carried along but not read by the
 * row.
 */
#pragma once
// A centred, selectable title row; selecting it sends its event.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class QLabel;

class VXCenterTitleCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString eventName READ eventName WRITE setEventName)
    Q_PROPERTY(QString actionKey READ actionKey WRITE setActionKey)
    VX_MODEL_FIELD(bool, isSelected, setIsSelected)
    VX_MODEL_FIELD(QString, title, setTitle)
    VX_MODEL_FIELD(QString, eventName, setEventName)
    VX_MODEL_FIELD(QString, actionKey, setActionKey)
public:
    // Shares its name with the getter and is told apart by its arguments: four of them build a
    // model, none reads the flag.
    static QSharedPointer<VXCenterTitleCVModel> isSelected(bool isSelected, const QString &title,
                                                           const QString &eventName, const QString &actionKey);
};

class VXCenterTitleCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    qreal getViewHeight() override { return 40; }
    void didSelect() override;
    bool isChoosableRow() const override { return true; }
    // Reads the model at call time, so it follows a changed flag at once; without a model the row
    // is not chosen.
    bool isChosenRow() const override { return model && model->isSelected(); }
    QSharedPointer<VXCenterTitleCVModel> model;
    // Created in setupConfig, which must therefore run before setViewModel or a resize; the cell
    // owns it as its Qt parent.
    QLabel *titleLabel = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
