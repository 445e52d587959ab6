/*
 * Asks for an e-mail address, checks it, requests a recovery mail and on success opens the
 * verification step inside this view. The address is read once in submit() and carried through the
 * request, so the next step gets the one that was sent.
 */
#include "ui/account/VXForgetPwdView.h"

#include "ui/account/VXAccountChecks.h"
#include "ui/account/VXAccountController.h"
#include "ui/account/VXAccountForm.h"
#include "ui/account/VXAccountPopUps.h"
#include "ui/kit/cells/VXPopUpFailTipsCV.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/cells/VXPopUpTFCV.h"
#include "util/VXTexts.h"

QSharedPointer<VXForgetPwdViewModel> VXForgetPwdViewModel::eventName(const QString &eventName)
{
    auto m = QSharedPointer<VXForgetPwdViewModel>::create();
    m->setEventName(eventName);
    return m;
}

void VXForgetPwdView::setupConfig()
{
    VXAccountStepView::setupConfig();
    setObjectName(QStringLiteral("VXForgetPwdView"));
    emailCVModel = VXPopUpTFCVModel::defaultValue(QString(), VXText::eMail());
    sendBtnModel = VXPopUpOneBtnCVModel::btnName(VXText::send(), QStringLiteral("kSendBtnEvent"), 120, true);
    // The empty last field means no help link, so setupStep uses its wider gaps.
    setupStep({VXText::forgotPassword(), VXText::youWillBeSentAnE(), {emailCVModel}, sendBtnModel, QString()});
}

void VXForgetPwdView::updateModel(const QSharedPointer<QObject> &model)
{
    VXAccountStepView::updateModel(model);
    this->model = qSharedPointerObjectCast<VXForgetPwdViewModel>(model);
}

void VXForgetPwdView::back()
{
    if (model)
        performEventWithName(model->eventName());
}

void VXForgetPwdView::submit()
{
    // Stops a second request while the button is disabled.
    if (!sendBtnModel->enabled())
        return;
    const QString email = emailCVModel->defaultValue();
    const QString error = VXAccountChecks::recoveryEmail(email);
    if (!error.isEmpty()) {
        VXAccountForm::showError(form(), failCVModel, error);
        return;
    }
    // The first lambda starts the request with the two callbacks it is given. The second runs on
    // success and takes the view as an argument instead of capturing it; it opens the next step
    // with a status block tied to this step's form and button.
    VXAccountForm::sendRequest(this, form(), sendBtnModel, failCVModel,
        [this, email](auto onSuceess, auto onFailed) {
            VXAccountController::of(this)->findPassword(email, onSuceess, onFailed);
        },
        [email](VXForgetPwdView *self) {
            VXPopUpFunction::show_verifyMailView(self, email,
                VXAccountForm::disableWhileOpen(self->form(), self->sendBtnModel));
        });
}
