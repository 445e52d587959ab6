#include "ui/kit/cells/VXPopUpTFCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/style/VXTextStyle.h"

QSharedPointer<VXPopUpTFCVModel> VXPopUpTFCVModel::defaultValue(const QString &defaultValue, const QString &placeholder)
{
    auto m = QSharedPointer<VXPopUpTFCVModel>::create();
    m->setDefaultValue(defaultValue);
    m->setPlaceholder(placeholder);
    return m;
}

void VXPopUpTFCV::setupConfig()
{
    inputTf = new VXPopUpTF(this);
    inputTf->tftextDidChange = [this] {
        if (model)
            model->setDefaultValue(inputTf->text());
    };
}

void VXPopUpTFCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXPopUpTFCVModel>(model);
    if (!this->model)
        return;
    VXCellParts::showText(inputTf, this->model->defaultValue());
    VXTextStyle::applyPlaceholder(inputTf, VXTextStyle::tfPlaceholder(this->model->placeholder(), 2));
}

void VXPopUpTFCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    VXCellParts::layoutEntry(this, inputTf);
}
