/*
 * The model carries a caption and an event name for each side, and the cell turns a click into the
 * event of that side. The buttons have to be created by setupConfig before a model is set or the
 * cell is laid out.
 */
#pragma once
// Two pill buttons side by side (cancel and confirm); each click sends its own event.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class VXHalfRoundButton;

class VXPopUpTwoBtnCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString lBtnName READ lBtnName WRITE setLBtnName)
    Q_PROPERTY(QString rBtnName READ rBtnName WRITE setRBtnName)
    Q_PROPERTY(QString lBtnEvent READ lBtnEvent WRITE setLBtnEvent)
    Q_PROPERTY(QString rBtnEvent READ rBtnEvent WRITE setRBtnEvent)
    VX_MODEL_FIELD(QString, lBtnName, setLBtnName)
    VX_MODEL_FIELD(QString, rBtnName, setRBtnName)
    VX_MODEL_FIELD(QString, lBtnEvent, setLBtnEvent)
    VX_MODEL_FIELD(QString, rBtnEvent, setRBtnEvent)
public:
    static QSharedPointer<VXPopUpTwoBtnCVModel> lBtnName(const QString &lBtnName, const QString &rBtnName,
                                                         const QString &lBtnEvent, const QString &rBtnEvent);
};

class VXPopUpTwoBtnCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    // Returns the left button whatever its caption says, so a model should put the cancelling
    // choice on the left.
    QWidget *cancelControl() const override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    // Leaves 2 pixels above and below the 36 pixel high buttons.
    qreal getViewHeight() override { return 40; }
    void leftBtnChick();
    void rightBtnChick();
    // Read at each click; while it is null, clicks do nothing.
    QSharedPointer<VXPopUpTwoBtnCVModel> model;
    VXHalfRoundButton *leftBtn = nullptr;
    VXHalfRoundButton *rightBtn = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
