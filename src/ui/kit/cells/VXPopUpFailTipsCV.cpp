/*
 * Shows an error text in a form row and has it announced to screen readers when it differs from
 * the text shown before.
 */
#include "ui/kit/cells/VXPopUpFailTipsCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"

#include <QLabel>

QSharedPointer<VXPopUpFailTipsCVModel> VXPopUpFailTipsCVModel::title(const QString &title)
{
    auto m = QSharedPointer<VXPopUpFailTipsCVModel>::create();
    m->setTitle(title);
    return m;
}

void VXPopUpFailTipsCV::setupConfig()
{
    tipsLabel = VXCellParts::label(this, VXFont::STHeitiSCLight(12), VXColor::appStyle_F46A56(), Qt::AlignCenter);
}

void VXPopUpFailTipsCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXPopUpFailTipsCVModel>(model);
    const QString tips = this->model ? this->model->title() : QString();
    // Compared before setText, since afterwards the two would always match. Setting the same error
    // again stays silent, while clearing a shown one counts as a change.
    const bool changed = tips != tipsLabel->text();
    tipsLabel->setText(tips);
    if (changed)
        VXAccessible::announce(this, tips);
}

void VXPopUpFailTipsCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    // In a 400 wide cell the text gets 340.
    tipsLabel->setGeometry(VXCellParts::kMargin, 0, qMax(0, width() - 2 * VXCellParts::kMargin), height());
}
