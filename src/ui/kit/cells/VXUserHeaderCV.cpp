/*
 * Shows a title on the left and a subtitle on the right of one row, and turns a mouse press into
 * the model's event. The labels are made in setupConfig, which has to run before setViewModel or a
 * resize.
 */
#include "ui/kit/cells/VXUserHeaderCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

QSharedPointer<VXUserHeaderCVModel> VXUserHeaderCVModel::title(const QString &title, const QString &subTitle,
                                                               bool isSelected, const QString &eventName)
{
    auto m = QSharedPointer<VXUserHeaderCVModel>::create();
    m->setTitle(title);
    m->setSubTitle(subTitle);
    m->setIsSelected(isSelected);
    m->setEventName(eventName);
    return m;
}

void VXUserHeaderCV::setupConfig()
{
    titleLabel = VXCellParts::label(this, VXFont::STHeitiSCMedium(14), VXColor::appStyle_030406(),
                                    Qt::AlignLeft | Qt::AlignVCenter);
    subTitleLabel = VXCellParts::label(this, VXFont::STHeitiSCLight(12), VXColor::appStyle_909090(),
                                       Qt::AlignRight | Qt::AlignVCenter);
    setCursor(Qt::PointingHandCursor);
}

void VXUserHeaderCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXUserHeaderCVModel>(model);
    // Both texts are cleared when there is no model, so nothing of an earlier one remains.
    titleLabel->setText(this->model ? this->model->title() : QString());
    subTitleLabel->setText(this->model ? this->model->subTitle() : QString());
}

void VXUserHeaderCV::mousePressEvent(QMouseEvent *event)
{
    // The row also sees the press (selection) before the cell sends its event.
    QPointer<VXUserHeaderCV> self(this);
    // This call may lead to the deletion of the cell. The guarded pointer is then null, and the
    // check below stops before model, itself a member of the deleted cell, is read.
    VXTableCellView::mousePressEvent(event);
    if (self && model)
        performCellViewEventWithName(model->eventName());
}

void VXUserHeaderCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    const int m = VXCellParts::kMargin;
    const int w = qMax(0, width() - 2 * m);
    // Both labels get the same rectangle; only their left and right alignment keeps the texts
    // apart. A cell narrower than its two margins gives them width 0.
    titleLabel->setGeometry(m, 0, w, height());
    subTitleLabel->setGeometry(m, 0, w, height());
}
