#include "ui/kit/cells/VXPopUpTFCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/style/VXColor.h"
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
    m_line = new VXFlippedView(this);
    m_line->setLayerBackgroundColor(VXColor::appStyle_D5D5D5());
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
    if (inputTf->text() != this->model->defaultValue())
        inputTf->setText(this->model->defaultValue());
    VXTextStyle::applyPlaceholder(inputTf, VXTextStyle::tfPlaceholder(this->model->placeholder(), 2));
}

void VXPopUpTFCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    const int m = VXCellParts::kMargin + 10;
    inputTf->setGeometry(m, 0, qMax(0, width() - 2 * m), height() - 1);
    m_line->setGeometry(m, height() - 1, qMax(0, width() - 2 * m), 1);
}
