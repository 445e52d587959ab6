/*
 * Creates the title model and shows its text in one label that fills the cell. The label is made
 * in setupConfig, which must run before a model is set or the cell is resized.
 */
#include "ui/kit/cells/VXPopUpTitleCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"

#include <QLabel>

QSharedPointer<VXPopUpTitleCVModel> VXPopUpTitleCVModel::title(const QString &title)
{
    auto m = QSharedPointer<VXPopUpTitleCVModel>::create();
    m->setTitle(title);
    return m;
}

void VXPopUpTitleCV::setupConfig()
{
    titleLabel = VXCellParts::label(this, VXFont::STHeitiSCMedium(16), VXColor::appStyle_030406(), Qt::AlignCenter);
}

void VXPopUpTitleCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXPopUpTitleCVModel>(model);
    // With no usable model the label is cleared, so a reused cell keeps no old title.
    titleLabel->setText(this->model ? this->model->title() : QString());
}

void VXPopUpTitleCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    titleLabel->setGeometry(0, 0, width(), height());
}
