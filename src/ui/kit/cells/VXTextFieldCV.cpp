#include "ui/kit/cells/VXTextFieldCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/style/VXTextStyle.h"

QSharedPointer<VXTextFieldCVModel> VXTextFieldCVModel::defaultValue(const QString &defaultValue,
                                                                    const QString &placeholder,
                                                                    const QString &eventName)
{
    auto m = QSharedPointer<VXTextFieldCVModel>::create();
    m->setDefaultValue(defaultValue);
    m->setPlaceholder(placeholder);
    m->setEventName(eventName);
    return m;
}

void VXTextFieldCV::setupConfig()
{
    contentView = VXCellParts::inputBox(this);
    inputTf = new VXTextField(contentView);
    inputTf->tfFirstR = [this] { sendText(); };
    inputTf->tfChange = [this] { sendText(); };
}

void VXTextFieldCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXTextFieldCVModel>(model);
    if (!this->model)
        return;
    // Showing the model's value is not an edit: no event for it.
    const auto change = inputTf->tfChange;
    inputTf->tfChange = nullptr;
    VXCellParts::showText(inputTf, this->model->defaultValue());
    inputTf->tfChange = change;
    VXTextStyle::applyPlaceholder(inputTf, VXTextStyle::tfPlaceholder(this->model->placeholder(), 0));
}

void VXTextFieldCV::sendText()
{
    if (model)
        performCellViewEventWithName(model->eventName(), inputTf->text());
}

void VXTextFieldCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    contentView->setGeometry(VXCellParts::kMargin, 0, qMax(0, width() - 2 * VXCellParts::kMargin), 42);
    inputTf->setGeometry(20, 1, qMax(0, contentView->width() - 40), 40);
}
