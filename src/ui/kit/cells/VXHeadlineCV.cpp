/*
 * Shows a model's headline as one left-aligned line between the form's side margins. The label is
 * made once in setupConfig, then filled by setViewModel and placed on resize.
 */
#include "ui/kit/cells/VXHeadlineCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"

#include <QLabel>

QSharedPointer<VXHeadlineCVModel> VXHeadlineCVModel::headline(const QString &headline)
{
    auto m = QSharedPointer<VXHeadlineCVModel>::create();
    m->setHeadline(headline);
    return m;
}

void VXHeadlineCV::setupConfig()
{
    headlineTf = VXCellParts::label(this, VXFont::STHeitiSCMedium(16), VXColor::appStyle_030406(),
                                    Qt::AlignLeft | Qt::AlignVCenter);
}

void VXHeadlineCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXHeadlineCVModel>(model);
    // A null model blanks the line.
    headlineTf->setText(this->model ? this->model->headline() : QString());
}

void VXHeadlineCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    // A 400 wide cell gives x = 30 and width 340; under 60 the width stops at 0.
    headlineTf->setGeometry(VXCellParts::kMargin, 0, qMax(0, width() - 2 * VXCellParts::kMargin), height());
}
