/*
 * Collects three passwords and hands them over through the model. Each edit and each change of the
 * sending state ends in updateSaveEnabled, which decides whether the save button can be clicked. A
 * click copies the texts into the model and then sends an event that carries only its name.
 */
#include "ui/kit/cells/VXUserModifyPwdCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXTextStyle.h"
#include "util/VXPlatformTexts.h"
#include "util/VXTexts.h"

QSharedPointer<VXUserModifyPwdCVModel> VXUserModifyPwdCVModel::oldPwd(const QString &oldPwd, const QString &nPwd,
                                                                      const QString &reNPwd,
                                                                      const QString &eventName)
{
    auto m = QSharedPointer<VXUserModifyPwdCVModel>::create();
    m->setOldPwd(oldPwd);
    m->setNPwd(nPwd);
    m->setReNPwd(reNPwd);
    m->setEventName(eventName);
    return m;
}

void VXUserModifyPwdCV::setupConfig()
{
    const QString placeholders[3] = {VXText::oldPassword(), VXText::newPassword(), VXText::enterNewPasswardAgain()};
    // Addresses of the members, so the loop can store each new field in its place. The order must
    // match the placeholders above and the rows in resizeEvent.
    VXSecureTextField **fields[3] = {&oldPwdTF, &nPwdTF, &reNPwdTF};
    for (int i = 0; i < 3; ++i) {
        auto *f = new VXSecureTextField(this);
        VXTextStyle::applyPlaceholder(f, VXTextStyle::tfPlaceholder(placeholders[i], 2));
        f->tftextDidChange = [this] { updateSaveEnabled(); };
        *fields[i] = f;
        m_lines[i] = VXCellParts::underline(this);
    }
    saveBtn = new VXHalfRoundButton(VXText::save(), this);
    saveBtn->resize(120, 32);
    // The fields start empty, so saving starts disabled; their change callbacks enable it later.
    saveBtn->setEnabled(false);
    connect(saveBtn, &QAbstractButton::clicked, this, [this] { saveBtnChick(); });
}

void VXUserModifyPwdCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    // The model's passwords are not copied into the fields, which keep what was typed.
    this->model = VXModelAs<VXUserModifyPwdCVModel>(model);
}

void VXUserModifyPwdCV::setSending(bool sending)
{
    m_sending = sending;
    saveBtn->setText(sending ? VXText::sending() : VXText::save());
    // Recomputed rather than simply enabled: when sending ends, the button stays disabled if a
    // field is empty.
    updateSaveEnabled();
}

void VXUserModifyPwdCV::updateSaveEnabled()
{
    saveBtn->setEnabled(!m_sending && !VXCellParts::isEmpty(oldPwdTF) && !VXCellParts::isEmpty(nPwdTF)
                        && !VXCellParts::isEmpty(reNPwdTF));
}

void VXUserModifyPwdCV::saveBtnChick()
{
    if (!model)
        return;
    // The texts must be in the model before the event is sent, since the event does not carry
    // them. The two new passwords are not compared here.
    model->setOldPwd(oldPwdTF->text());
    model->setNPwd(nPwdTF->text());
    model->setReNPwd(reNPwdTF->text());
    performCellViewEventWithName(model->eventName());
}

void VXUserModifyPwdCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    // A column of the width a password needs, under the section's left-aligned caption, rather
    // than lines across the whole page; the save button centred under it.
    const int m = VXCellParts::kMargin;
    // If 500 pixels remain between the margins, w is 360; 200 remain 200, and a negative rest
    // becomes 0.
    const int w = qBound(0, width() - 2 * m, kFieldWidth);
    VXSecureTextField *fields[3] = {oldPwdTF, nPwdTF, reNPwdTF};
    for (int i = 0; i < 3; ++i) {
        // Rows are 33 apart: the fields start at 0, 33 and 66, and their lines lie at 29, 62 and
        // 95. The button then runs from 99 to 131, the height getViewHeight reports, so these
        // numbers must change together.
        fields[i]->setGeometry(m, i * 33, w, 29);
        m_lines[i]->setGeometry(m, i * 33 + 29, w, 1);
    }
    saveBtn->setGeometry(m + (w - 120) / 2, 99, 120, 32);
}

QWidget *VXUserModifyPwdCV::submitControl() const
{
    return saveBtn;
}
