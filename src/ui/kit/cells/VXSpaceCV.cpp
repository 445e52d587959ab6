/*
 * Builds the spacer's model and reports the model's height as the cell's own; without a model the
 * cell has no height.
 */
#include "ui/kit/cells/VXSpaceCV.h"

QSharedPointer<VXSpaceCVModel> VXSpaceCVModel::height(double height)
{
    auto m = QSharedPointer<VXSpaceCVModel>::create();
    m->setHeight(height);
    return m;
}

void VXSpaceCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXSpaceCVModel>(model);
}

qreal VXSpaceCV::getViewHeight()
{
    return model ? model->height() : 0;
}
