/*
 * Builds a button pair whose captions and event names come from the model. setupConfig creates the
 * buttons and wires their clicks once, and setViewModel later swaps only the captions. The
 * handlers look up the event name at click time, so a new model needs no new connection.
 */
#include "ui/kit/cells/VXPopUpTwoBtnCV.h"

#include "ui/kit/controls/VXHalfRoundButton.h"

QSharedPointer<VXPopUpTwoBtnCVModel> VXPopUpTwoBtnCVModel::lBtnName(const QString &lBtnName, const QString &rBtnName,
                                                                    const QString &lBtnEvent,
                                                                    const QString &rBtnEvent)
{
    auto m = QSharedPointer<VXPopUpTwoBtnCVModel>::create();
    m->setLBtnName(lBtnName);
    m->setRBtnName(rBtnName);
    m->setLBtnEvent(lBtnEvent);
    m->setRBtnEvent(rBtnEvent);
    return m;
}

void VXPopUpTwoBtnCV::setupConfig()
{
    leftBtn = new VXHalfRoundButton(this);
    rightBtn = new VXHalfRoundButton(this);
    leftBtn->resize(120, 36);
    rightBtn->resize(120, 36);
    connect(leftBtn, &QAbstractButton::clicked, this, [this] { leftBtnChick(); });
    connect(rightBtn, &QAbstractButton::clicked, this, [this] { rightBtnChick(); });
}

void VXPopUpTwoBtnCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXPopUpTwoBtnCVModel>(model);
    // Without a model the previous captions stay, but the click handlers then send nothing.
    if (!this->model)
        return;
    leftBtn->setText(this->model->lBtnName());
    rightBtn->setText(this->model->rBtnName());
}

void VXPopUpTwoBtnCV::leftBtnChick()
{
    if (model)
        performCellViewEventWithName(model->lBtnEvent());
}

void VXPopUpTwoBtnCV::rightBtnChick()
{
    if (model)
        performCellViewEventWithName(model->rBtnEvent());
}

void VXPopUpTwoBtnCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    const int gap = 24;
    // Centres the pair: a cell 320 wide gives (320 - 240 - 24) / 2 = 28 for the left button and 28
    // + 120 + 24 = 172 for the right. Below a width of 264 the left edge becomes negative.
    const int left = (width() - 2 * 120 - gap) / 2;
    const int top = (height() - 36) / 2;
    leftBtn->setGeometry(left, top, 120, 36);
    rightBtn->setGeometry(left + 120 + gap, top, 120, 36);
}

QWidget *VXPopUpTwoBtnCV::cancelControl() const
{
    return leftBtn;
}
