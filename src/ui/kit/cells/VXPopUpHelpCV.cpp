/*
 * Shows a text button at the right of a form row and sends the model's event when it is clicked.
 * The title and colours come with the model, while the button's width is fitted to its text on
 * resize.
 */
#include "ui/kit/cells/VXPopUpHelpCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/controls/VXButton.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXTextStyle.h"

QSharedPointer<VXPopUpHelpCVModel> VXPopUpHelpCVModel::btnName(const QString &btnName, const QString &btnEvent)
{
    auto m = QSharedPointer<VXPopUpHelpCVModel>::create();
    m->setBtnName(btnName);
    m->setBtnEvent(btnEvent);
    return m;
}

void VXPopUpHelpCV::setupConfig()
{
    // The cell's own frame height is its row height.
    resize(width(), 28);
    helpBtn = new VXButton(this);
    connect(helpBtn, &QAbstractButton::clicked, this, [this] { btnChick(); });
}

void VXPopUpHelpCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXPopUpHelpCVModel>(model);
    // Without a model the button keeps its former title, but btnChick ignores the click.
    if (!this->model)
        return;
    helpBtn->setStyledTitle(VXTextStyle::popHelpBtn(this->model->btnName()));
    helpBtn->setNTextColor(VXColor::appStyle_909090());
    helpBtn->setETextColor(VXColor::appStyle_00B5CB());
    helpBtn->setHTextColor(VXColor::appStyle_00B5CB());
}

void VXPopUpHelpCV::btnChick()
{
    if (model)
        performCellViewEventWithName(model->btnEvent());
}

void VXPopUpHelpCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    const int m = VXCellParts::kMargin + 10;
    // The text's width plus 40, capped at what the insets leave. In a 400 wide cell with a 100
    // wide text, m = 40 and w = min(320, 140) = 140, so x = 400 - 40 - 140 = 220 and the right
    // edge stays at 360.
    const int w = qMin(qMax(0, width() - 2 * m), helpBtn->fontMetrics().horizontalAdvance(helpBtn->text()) + 40);
    helpBtn->setGeometry(width() - m - w, 0, w, height());
}
