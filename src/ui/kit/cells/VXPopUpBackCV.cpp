/*
 * Sets up the back arrow with its images, accessible name and focus ring, and sends the model's
 * event on a click. The same button is offered to the base class as the form's cancel control.
 */
#include "ui/kit/cells/VXPopUpBackCV.h"

#include "ui/kit/controls/VXButton.h"
#include "ui/kit/style/VXFocusRing.h"
#include "util/VXAccessTexts.h"

QSharedPointer<VXPopUpBackCVModel> VXPopUpBackCVModel::btnEvent(const QString &btnEvent)
{
    auto m = QSharedPointer<VXPopUpBackCVModel>::create();
    m->setBtnEvent(btnEvent);
    return m;
}

void VXPopUpBackCV::setupConfig()
{
    // Leaves room for the button, which ends at y = 14 + 24 = 38.
    resize(width(), 44);
    backBtn = new VXButton(this);
    // Anchored to the top left with a fixed size, so this cell needs no layout on resize.
    backBtn->setGeometry(20, 14, 24, 24);
    backBtn->setNImage(VXImage::named(QStringLiteral("login_btn_back")));
    backBtn->setEImage(VXImage::named(QStringLiteral("login_btn_back_s")));
    backBtn->setHImage(VXImage::named(QStringLiteral("login_btn_back_hl")));
    connect(backBtn, &QAbstractButton::clicked, this, [this] { btnChick(); });
    backBtn->setAccessibleName(VXText::goBack());
    VXFocusRing::attach(backBtn, VXFocusRing::kPill);
}

void VXPopUpBackCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXPopUpBackCVModel>(model);
}

void VXPopUpBackCV::btnChick()
{
    // The name is read at click time, so the current model decides which event goes out.
    if (model)
        performCellViewEventWithName(model->btnEvent());
}

QWidget *VXPopUpBackCV::cancelControl() const
{
    // Null until setupConfig has created the button.
    return backBtn;
}
