/*
 * Shows an editable text and reports it under the model's event name. The field's callbacks lead
 * to sendText, while its textChanged signal leads to updatePlaceholder, so the placeholder also
 * follows text set by code. updatePlaceholder chooses between the field's own one-line placeholder
 * and a wrapped label over it, and runs again after a new model, a text change or a resize.
 */
#include "ui/kit/cells/VXTextFieldCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/style/VXTextStyle.h"

#include <QLabel>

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
    placeholderLabel = new QLabel(contentView);
    placeholderLabel->setObjectName(QStringLiteral("placeholderLabel"));
    placeholderLabel->setWordWrap(true);
    // The label lies over the field, so clicks must pass through it for the field to get the
    // focus.
    placeholderLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeholderLabel->hide();
    connect(inputTf, &QLineEdit::textChanged, this, [this] { updatePlaceholder(); });
}

void VXTextFieldCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXTextFieldCVModel>(model);
    // Without a model the old text stays visible, but sendText then sends nothing.
    if (!this->model)
        return;
    // Showing the model's value is not an edit: no event for it.
    const auto change = inputTf->tfChange;
    inputTf->tfChange = nullptr;
    VXCellParts::showText(inputTf, this->model->defaultValue());
    // Put back only after the text is set, so that later typing is reported again.
    inputTf->tfChange = change;
    VXTextStyle::applyPlaceholder(inputTf, VXTextStyle::tfPlaceholder(this->model->placeholder(), 0));
    // Needed even if the text stayed the same: textChanged is then not emitted, yet the
    // placeholder may be a new one.
    updatePlaceholder();
}

void VXTextFieldCV::updatePlaceholder()
{
    const QString text = model ? model->placeholder() : QString();
    const VXStyledText style = VXTextStyle::tfPlaceholder(text, 0);
    // The line edit's own text margins (and its frame) take a few pixels of its width.
    const int room = inputTf->width() - 8;
    // A field 260 wide has room for 252 pixels: a text of 250 stays in the field, one of 300 moves
    // to the label.
    const bool fits = QFontMetrics(inputTf->font()).horizontalAdvance(text) <= room;
    // With no room, as before the first layout, the field's own placeholder is used until
    // resizeEvent measures again.
    if (fits || room <= 0) {
        inputTf->setPlaceholderText(text);
        placeholderLabel->hide();
        return;
    }
    // Emptied so that the text is not drawn twice, once cut in the field and once in the label.
    inputTf->setPlaceholderText(QString());
    inputTf->setAccessibleDescription(text);
    placeholderLabel->setText(text);
    // Two lines of the placeholder's face, a size smaller, fit the box's height.
    QFont font = style.font;
    // A QFont whose size was set in points reports a pixel size of -1, so the size is reduced in
    // the unit the font uses.
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() - 2);
    else
        font.setPointSizeF(font.pointSizeF() - 2);
    placeholderLabel->setFont(font);
    QPalette p = placeholderLabel->palette();
    p.setColor(QPalette::WindowText, style.color);
    placeholderLabel->setPalette(p);
    placeholderLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    placeholderLabel->setGeometry(inputTf->x() + 4, 0, qMax(0, inputTf->width() - 4), contentView->height());
    placeholderLabel->setVisible(inputTf->text().isEmpty());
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
    // Must follow the new geometry, because the fit is measured against the field's width.
    updatePlaceholder();
}
