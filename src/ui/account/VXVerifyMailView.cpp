/*
 * Asks for the mailed verification code, has the account controller check it, and opens the
 * password reset step once it is accepted. setupConfig creates the code row and the button row for
 * the step base class, and submit reads the code from that row's model. The address comes from the
 * view model and travels on with the code, because the reset request needs both.
 */
#include "ui/account/VXVerifyMailView.h"

#include "ui/account/VXAccountChecks.h"
#include "ui/account/VXAccountController.h"
#include "ui/account/VXAccountForm.h"
#include "ui/account/VXAccountPopUps.h"
#include "ui/kit/cells/VXPopUpFailTipsCV.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/cells/VXPopUpTFCV.h"
#include "util/VXTexts.h"

QSharedPointer<VXVerifyMailViewModel> VXVerifyMailViewModel::email(const QString &email, const QString &eventName)
{
    auto m = QSharedPointer<VXVerifyMailViewModel>::create();
    m->setEmail(email);
    m->setEventName(eventName);
    return m;
}

void VXVerifyMailView::setupConfig()
{
    VXAccountStepView::setupConfig();
    setObjectName(QStringLiteral("VXVerifyMailView"));
    captchaCVModel = VXPopUpTFCVModel::defaultValue(QString(), VXText::verificationCode());
    nextBtnModel = VXPopUpOneBtnCVModel::btnName(VXText::next(), QStringLiteral("kNextBtnEvent"), 120, true);
    setupStep({VXText::verify(), VXText::enterTheVerificationCodeOfThe(), {captchaCVModel}, nextBtnModel,
               VXText::didNotReceiveAVerificationCode()});
}

void VXVerifyMailView::updateModel(const QSharedPointer<QObject> &model)
{
    VXAccountStepView::updateModel(model);
    this->model = qSharedPointerObjectCast<VXVerifyMailViewModel>(model);
}

void VXVerifyMailView::back()
{
    if (model)
        performEventWithName(model->eventName());
}

// Hands the help popup a hook tied to the Next row, whose enabled state submit tests.
void VXVerifyMailView::help()
{
    VXPopUpFunction::show_captchaHelpView(this, VXAccountForm::disableWhileOpen(form(), nextBtnModel));
}

void VXVerifyMailView::submit()
{
    // Stops a submit while the Next row is disabled, and guards the use of the model below.
    if (!nextBtnModel->enabled() || !model)
        return;
    const QString code = captchaCVModel->defaultValue();
    // Empty text means the code may be sent; only the controller's answer decides whether it is
    // the right one.
    const QString error = VXAccountChecks::verificationCode(code);
    if (!error.isEmpty()) {
        VXAccountForm::showError(form(), failCVModel, error);
        return;
    }
    // Code and address are copied, so the reset step gets the very pair that was checked, even if
    // the field is edited meanwhile.
    const QString email = model->email();
    VXAccountForm::sendRequest(this, form(), nextBtnModel, failCVModel,
        [this, code, email](auto onSuceess, auto onFailed) {
            VXAccountController::of(this)->validateCode(code, email, onSuceess, onFailed);
        },
        [code, email](VXVerifyMailView *self) {
            VXPopUpFunction::show_resetPwdView(self, email, code,
                VXAccountForm::disableWhileOpen(self->form(), self->nextBtnModel));
        });
}
