/*
 * Places a square button in a row and turns its click into the event named in the model. Whether
 * the model stands for a file or a folder changes just the words given to screen readers; what
 * opens is up to the receiver of the event.
 */
#include "ui/kit/cells/VXOpenButtonCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/controls/VXOpenButton.h"
#include "util/VXAccessTexts.h"

QSharedPointer<VXOpenButtonCVModel> VXOpenButtonCVModel::isOpenFile(bool isOpenFile, const QString &eventName)
{
    auto m = QSharedPointer<VXOpenButtonCVModel>::create();
    m->setIsOpenFile(isOpenFile);
    m->setEventName(eventName);
    return m;
}

void VXOpenButtonCV::setupConfig()
{
    btn = new VXOpenButton(this);
    // Lets the button be looked up with findChild or a style sheet selector.
    btn->setObjectName(QStringLiteral("openBtn"));
    connect(btn, &QAbstractButton::clicked, this, [this] { btnChick(); });
}

void VXOpenButtonCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXOpenButtonCVModel>(model);
    // An image only: screen readers need its words.
    if (this->model)
        btn->setAccessibleName(this->model->isOpenFile() ? VXText::chooseFile() : VXText::chooseFolder());
}

void VXOpenButtonCV::btnChick()
{
    // A click before a model is set, or after it was cleared, does nothing.
    if (model)
        performCellViewEventWithName(model->eventName());
}

void VXOpenButtonCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    // Centred vertically: in a 40 high row, y = (40 - 32) / 2 = 4.
    btn->setGeometry(VXCellParts::kMargin, (height() - 32) / 2, 32, 32);
}
