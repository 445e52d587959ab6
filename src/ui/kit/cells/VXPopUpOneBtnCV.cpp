/*
 * Centres one button in a row, with caption, enabled state and width taken from the model, and
 * sends the model's event on a click. The button is also handed to the base class as the form's
 * submit control.
 */
#include "ui/kit/cells/VXPopUpOneBtnCV.h"

#include "ui/kit/controls/VXHalfRoundButton.h"

#include <cmath>


namespace {
// Used until a model arrives, and for models whose btnWidth is 0 or less.
constexpr int kDefaultWidth = 160;
}

QSharedPointer<VXPopUpOneBtnCVModel> VXPopUpOneBtnCVModel::btnName(const QString &btnName, const QString &btnEvent,
                                                                   double btnWidth, bool enabled)
{
    auto m = QSharedPointer<VXPopUpOneBtnCVModel>::create();
    m->setBtnName(btnName);
    m->setBtnEvent(btnEvent);
    m->setBtnWidth(btnWidth);
    m->setEnabled(enabled);
    return m;
}

void VXPopUpOneBtnCV::setupConfig()
{
    btn = new VXHalfRoundButton(this);
    btn->resize(kDefaultWidth, 36);
    connect(btn, &QAbstractButton::clicked, this, [this] { btnChick(); });
}

void VXPopUpOneBtnCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXPopUpOneBtnCVModel>(model);
    // A null model leaves caption and state as they were; clicks then send nothing.
    if (!this->model)
        return;
    btn->setText(this->model->btnName());
    btn->setEnabled(this->model->enabled());
    // The width may differ from the last model's while the cell's size stays the same, so no
    // resize would place the button.
    layoutButton();
}

void VXPopUpOneBtnCV::btnChick()
{
    if (model)
        performCellViewEventWithName(model->btnEvent());
}

void VXPopUpOneBtnCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    layoutButton();
}

void VXPopUpOneBtnCV::layoutButton()
{
    // The button follows the model's width when one is given.
    const int w = model && model->btnWidth() > 0 ? int(std::lround(model->btnWidth())) : kDefaultWidth;
    // In a 400 by 40 cell the default button sits at x = (400 - 160) / 2 = 120 and y = 2.
    btn->setGeometry((width() - w) / 2, (height() - 36) / 2, w, 36);
}

QWidget *VXPopUpOneBtnCV::submitControl() const
{
    // Null before setupConfig.
    return btn;
}
