/*
 * Connects a text field to a model in both directions through the property names "defaultValue"
 * and "placeholder". Going by name lets any QObject with those properties serve, so the plain and
 * password entries need no common model class.
 */
#include "ui/kit/cells/VXPopUpEntryCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/style/VXTextStyle.h"

VXPopUpEntryCV::VXPopUpEntryCV(QLineEdit::EchoMode echoMode, QWidget *parent)
    : VXTableCellView(parent), m_echoMode(echoMode)
{
}

void VXPopUpEntryCV::setupConfig()
{
    inputTf = new VXPopUpTF(this);
    // A password echo also keeps the text from being copied out.
    inputTf->setEchoMode(m_echoMode);
    inputTf->tftextDidChange = [this] {
        // The callback reads m_model when it runs, so setting it up once serves later models too.
        if (m_model)
            m_model->setProperty("defaultValue", inputTf->text());
    };
}

void VXPopUpEntryCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    // Replaced before the field's text, so that a change reported meanwhile cannot reach the
    // previous model.
    m_model = model;
    if (!m_model)
        return;
    VXCellParts::showText(inputTf, m_model->property("defaultValue").toString());
    VXTextStyle::applyPlaceholder(inputTf, VXTextStyle::tfPlaceholder(m_model->property("placeholder").toString(), 2));
}

void VXPopUpEntryCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    VXCellParts::layoutEntry(this, inputTf);
}
