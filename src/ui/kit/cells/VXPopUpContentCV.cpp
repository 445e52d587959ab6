/*
 * Shows a model's message centred in a popup row. The label wraps its text within an inset that is
 * recomputed on resize.
 */
#include "ui/kit/cells/VXPopUpContentCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"

#include <QLabel>

QSharedPointer<VXPopUpContentCVModel> VXPopUpContentCVModel::content(const QString &content)
{
    auto m = QSharedPointer<VXPopUpContentCVModel>::create();
    m->setContent(content);
    return m;
}

void VXPopUpContentCV::setupConfig()
{
    contentLabel = VXCellParts::label(this, VXFont::STHeitiSCLight(14), VXColor::appStyle_030406(), Qt::AlignCenter);
    // Without wrapping, QLabel would keep a long message on one line and cut it at the edges.
    contentLabel->setWordWrap(true);
}

void VXPopUpContentCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXPopUpContentCVModel>(model);
    // A null model empties the message.
    contentLabel->setText(this->model ? this->model->content() : QString());
}

void VXPopUpContentCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    // The inset is 30 + 10 = 40 on both sides: a 400 wide cell leaves 320 for the text.
    contentLabel->setGeometry(VXCellParts::kMargin + 10, 0, qMax(0, width() - 2 * (VXCellParts::kMargin + 10)), height());
}
