/*
 * Draws a one pixel line whose inset follows the model's padding. Both a new model and a resize
 * lead to layoutLine, since either changes the line's width.
 */
#include "ui/kit/cells/VXSplitlineCV.h"

#include "ui/kit/style/VXColor.h"

#include <cmath>

QSharedPointer<VXSplitlineCVModel> VXSplitlineCVModel::padding(double padding)
{
    auto m = QSharedPointer<VXSplitlineCVModel>::create();
    m->setPadding(padding);
    return m;
}

void VXSplitlineCV::setupConfig()
{
    line = new VXFlippedView(this);
    line->setLayerBackgroundColor(VXColor::appStyle_D5D5D5(0.7));
}

void VXSplitlineCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXSplitlineCVModel>(model);
    layoutLine();
}

void VXSplitlineCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    layoutLine();
}

void VXSplitlineCV::layoutLine()
{
    if (!line)
        return;
    const int p = model ? int(std::lround(model->padding())) : 0;
    // A width of 300 with a padding of 15.6 gives p = 16 and a line of 268; too large a padding
    // gives width 0, not a negative one.
    line->setGeometry(p, 0, qMax(0, width() - 2 * p), 1);
}
