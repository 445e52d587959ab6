/*
 * Ties a secure text field to its model: setViewModel shows the stored value and placeholder, and
 * edits are written back into the model as they happen. Whoever holds the model can thus read the
 * current entry without touching the field.
 */
#include "ui/kit/cells/VXPopUpSecureTFCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/style/VXTextStyle.h"

QSharedPointer<VXPopUpSecureTFCVModel> VXPopUpSecureTFCVModel::defaultValue(const QString &defaultValue, const QString &placeholder)
{
    auto m = QSharedPointer<VXPopUpSecureTFCVModel>::create();
    m->setDefaultValue(defaultValue);
    m->setPlaceholder(placeholder);
    return m;
}

void VXPopUpSecureTFCV::setupConfig()
{
    inputTf = new VXSecureTextField(this);
    inputTf->tftextDidChange = [this] {
        // The check covers typing while no model is set; such text stays in the field alone.
        if (model)
            model->setDefaultValue(inputTf->text());
    };
}

void VXPopUpSecureTFCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    // Assigned before showText, so a change reported from there goes to the new model.
    this->model = VXModelAs<VXPopUpSecureTFCVModel>(model);
    if (!this->model)
        return;
    VXCellParts::showText(inputTf, this->model->defaultValue());
    VXTextStyle::applyPlaceholder(inputTf, VXTextStyle::tfPlaceholder(this->model->placeholder(), 2));
}

void VXPopUpSecureTFCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    // Gives the entry the same inset as the other popup entries.
    VXCellParts::layoutEntry(this, inputTf);
}
