/*
 * Builds and lays out the result toast: an icon and a one-line label inside a bordered, rounded
 * box. setupConfig must run first because it creates both children, which updateModel and
 * resizeEvent use without a null check. The size comes from measuring the model's text in the
 * label's font.
 */
#include "ui/kit/popup/VXPopUpResultView.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"
#include "util/VXStringExt.h"

#include <QLabel>

// Shares its name with the property getter; the two arguments select this factory.
QSharedPointer<VXPopUpResultViewModel> VXPopUpResultViewModel::isSuccess(bool isSuccess, const QString &content)
{
    auto m = QSharedPointer<VXPopUpResultViewModel>::create();
    m->setIsSuccess(isSuccess);
    m->setContent(content);
    return m;
}

void VXPopUpResultView::setupConfig()
{
    VXPopUpBaseView::setupConfig();
    setLayerCornerRadius(8);
    setLayerBorderWidth(1);
    setLayerBorderColor(VXColor::appStyle_D8D8D8());
    imageV = new VXImageView(this);
    contentLabel = VXCellParts::label(this, VXFont::STHeitiSCLight(14), VXColor::appStyle_030406(),
                                      Qt::AlignLeft | Qt::AlignVCenter);
}

void VXPopUpResultView::updateModel(const QSharedPointer<QObject> &model)
{
    VXPopUpBaseView::updateModel(model);
    // The cast gives null for a model of another class, and the label and icon are then left as
    // they were.
    this->model = qSharedPointerObjectCast<VXPopUpResultViewModel>(model);
    if (!this->model)
        return;
    contentLabel->setText(this->model->content());
    VXAccessible::announce(this, this->model->content());
    imageV->setImageName(this->model->isSuccess() ? QStringLiteral("icon_success") : QStringLiteral("icon_fail"));
}

qreal VXPopUpResultView::contentWidth(const QString &content)
{
    // The font must match the label's in setupConfig, or the toast is sized for different text.
    return VXStringExt::sizeWithMaxH(content, 16, VXFont::STHeitiSCLight(14)).width();
}

QSizeF VXPopUpResultView::viewSize() const
{
    const QString content = model ? model->content() : QString();
    return viewSizeForContentWidth(contentWidth(content));
}

void VXPopUpResultView::resizeEvent(QResizeEvent *event)
{
    VXPopUpBaseView::resizeEvent(event);
    // Icon in the 59-point lead, text after it, 15 points of margin on the right.
    imageV->setGeometry(20, (height() - 24) / 2, 24, 24);
    // For text 100 wide the toast is 174 by 60, and the label gets 174 - 59 - 15 + 2 = 102, two
    // spare points over the measured width. Below a width of 72 the result is held at 0.
    contentLabel->setGeometry(59, (height() - 20) / 2, qMax(0, width() - 59 - 15 + 2), 20);
}
