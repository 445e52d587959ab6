/*
 * Shows a model's title centred in a row and tints the background while the model is selected.
 * Selecting the row sends the event named in the model up through the base class.
 */
#include "ui/kit/cells/VXCenterTitleCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"

#include <QLabel>

QSharedPointer<VXCenterTitleCVModel> VXCenterTitleCVModel::isSelected(bool isSelected, const QString &title,
                                                                      const QString &eventName,
                                                                      const QString &actionKey)
{
    // The fields are set after creation because the model has no constructor that takes them.
    auto m = QSharedPointer<VXCenterTitleCVModel>::create();
    m->setIsSelected(isSelected);
    m->setTitle(title);
    m->setEventName(eventName);
    m->setActionKey(actionKey);
    return m;
}

void VXCenterTitleCV::setupConfig()
{
    titleLabel = VXCellParts::label(this, VXFont::STHeitiSCLight(14), VXColor::appStyle_030406(), Qt::AlignCenter);
}

void VXCenterTitleCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXCenterTitleCVModel>(model);
    // A null model clears the text, so a cell given a new model never keeps the old title.
    titleLabel->setText(this->model ? this->model->title() : QString());
    const bool selected = this->model && this->model->isSelected();
    // The tint is worked out here alone and the model's setters emit no signal, so a changed flag
    // shows after the next setViewModel.
    setLayerBackgroundColor(selected ? VXColor::appStyle_F3F3F3() : VXColor::clear());
}

void VXCenterTitleCV::didSelect()
{
    // Without a model there is no event name to send.
    if (model)
        performCellViewEventWithName(model->eventName());
}

void VXCenterTitleCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    titleLabel->setGeometry(rect());
}
