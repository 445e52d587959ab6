/*
 * Lets a nickname be edited and saved. Typing writes the text straight into the model, and the
 * save button then sends the model's event without the text, so a receiver finds the name in the
 * model. setupConfig must run before a model is set or the cell is resized.
 */
#include "ui/kit/cells/VXUserNickNameCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/style/VXTextStyle.h"
#include "util/VXTexts.h"

QSharedPointer<VXUserNickNameCVModel> VXUserNickNameCVModel::nickName(const QString &nickName,
                                                                      const QString &placeholder,
                                                                      const QString &eventName)
{
    auto m = QSharedPointer<VXUserNickNameCVModel>::create();
    m->setNickName(nickName);
    m->setPlaceholder(placeholder);
    m->setEventName(eventName);
    return m;
}

void VXUserNickNameCV::setupConfig()
{
    contentView = VXCellParts::inputBox(this);
    inputTf = new VXTextField(contentView);
    // Looks up the current model at each change, so it keeps working after setViewModel has
    // replaced the model.
    inputTf->tfChange = [this] {
        if (model)
            model->setNickName(inputTf->text());
    };
    saveBtn = new VXHalfRoundButton(VXText::save(), this);
    saveBtn->resize(90, 36);
    connect(saveBtn, &QAbstractButton::clicked, this, [this] { saveBtnChick(); });
}

void VXUserNickNameCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXUserNickNameCVModel>(model);
    // Without a model the old text stays, and neither typing nor saving has an effect.
    if (!this->model)
        return;
    VXCellParts::showText(inputTf, this->model->nickName());
    VXTextStyle::applyPlaceholder(inputTf, VXTextStyle::tfPlaceholder(this->model->placeholder(), 0));
}

void VXUserNickNameCV::saveBtnChick()
{
    if (model)
        performCellViewEventWithName(model->eventName());
}

void VXUserNickNameCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    const int m = VXCellParts::kMargin;
    const int btnW = 90;
    // The box takes what the button and a gap of 12 leave. With a margin of 20 and a width of 400
    // it is 400 - 40 - 90 - 12 = 258 wide, and the button runs from 290 to 380.
    const int boxW = qMax(0, width() - 2 * m - btnW - 12);
    contentView->setGeometry(m, 5, boxW, 42);
    inputTf->setGeometry(20, 1, qMax(0, boxW - 40), 40);
    // Starting at 8 puts the button's middle at 26, level with the middle of the 42 high box that
    // starts at 5.
    saveBtn->setGeometry(m + boxW + 12, 8, btnW, 36);
}
