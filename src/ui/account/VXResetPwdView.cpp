/*
 * Takes the new password twice and sends it to the account controller together with the e-mail
 * address and verification code that the view model carries. setupConfig builds the field rows and
 * the button row and hands them to the step base class; submit later reads the typed text back
 * from those same row models. A failed check stays in the form as an error row, while a successful
 * request raises the model's reset event, clears the local sign-in and shows the result toast.
 */
#include "ui/account/VXResetPwdView.h"

#include "ui/account/VXAccountChecks.h"
#include "ui/account/VXAccountController.h"
#include "ui/account/VXAccountForm.h"
#include "ui/kit/cells/VXPopUpFailTipsCV.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/cells/VXPopUpSecureTFCV.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "util/DicToStr.h"
#include "util/VXTexts.h"

QSharedPointer<VXResetPwdViewModel> VXResetPwdViewModel::email(const QString &email, const QString &captcha,
                                                               const QString &backEvent, const QString &resetEvent)
{
    auto m = QSharedPointer<VXResetPwdViewModel>::create();
    m->setEmail(email);
    m->setCaptcha(captcha);
    m->setBackEvent(backEvent);
    m->setResetEvent(resetEvent);
    return m;
}

// Masks the code whenever the string is not null, so a code that is set but empty is masked too.
// The insert replaces a value already stored under that key.
QString VXResetPwdViewModel::description() const
{
    QVariantMap fields = DicToStr::fieldDictionary(this);
    if (!captcha().isNull())
        fields.insert(QStringLiteral("_captcha"), DicToStr::secretMask());
    return DicToStr::descriptionWithDic(fields);
}

void VXResetPwdView::setupConfig()
{
    VXAccountStepView::setupConfig();
    setObjectName(QStringLiteral("VXResetPwdView"));
    pwdCVModel = VXPopUpSecureTFCVModel::defaultValue(QString(), VXText::password());
    repwdCVModel = VXPopUpSecureTFCVModel::defaultValue(QString(), VXText::confirmPassword());
    finishBtnModel = VXPopUpOneBtnCVModel::btnName(VXText::complete(), QStringLiteral("kFinishBtnEvent"), 120, true);
    setupStep({VXText::resetYourPassword(), QString(), {pwdCVModel, repwdCVModel}, finishBtnModel, QString()});
}

void VXResetPwdView::updateModel(const QSharedPointer<QObject> &model)
{
    VXAccountStepView::updateModel(model);
    this->model = qSharedPointerObjectCast<VXResetPwdViewModel>(model);
}

void VXResetPwdView::back()
{
    if (model)
        performEventWithName(model->backEvent());
}

void VXResetPwdView::submit()
{
    // The model supplies the code and address below, so without one there is nothing to send.
    if (!finishBtnModel->enabled() || !model)
        return;
    const QString password = pwdCVModel->defaultValue();
    // An empty result means the two entries passed; other text is the message to show.
    const QString error = VXAccountChecks::newPassword(password, repwdCVModel->defaultValue());
    if (!error.isEmpty()) {
        VXAccountForm::showError(form(), failCVModel, error);
        return;
    }
    // Copied so that the request keeps the values of this press, even if the model is replaced
    // later.
    const QString captcha = model->captcha();
    const QString email = model->email();
    VXAccountForm::sendRequest(this, form(), finishBtnModel, failCVModel,
        [this, captcha, email, password](auto onSuceess, auto onFailed) {
            VXAccountController::of(this)->resetPassword(captcha, email, password, onSuceess, onFailed);
        },
        [](VXResetPwdView *self) {
            // Closes the sign-in popup and every step shown inside it, this one included.
            if (self->model)
                self->performEventWithName(self->model->resetEvent());
            // Neither this call nor the toast goes through self, so both still work once the reset
            // event has closed the popup.
            VXAccountController::logOut();
            VXPopUpFunction::show_resultView(true, VXText::yourPasswordHasBeenReset());
        });
}
