#include "ui/account/VXVerifyMailView.h"

#include "cloud/WebAPI.h"
#include "ui/account/VXAccountChecks.h"
#include "ui/account/VXAccountForm.h"
#include "ui/account/VXAccountPopUps.h"
#include "ui/kit/cells/VXPopUpBackCV.h"
#include "ui/kit/cells/VXPopUpContentCV.h"
#include "ui/kit/cells/VXPopUpFailTipsCV.h"
#include "ui/kit/cells/VXPopUpHelpCV.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/cells/VXPopUpTFCV.h"
#include "ui/kit/cells/VXPopUpTitleCV.h"
#include "ui/kit/cells/VXSpaceCV.h"
#include "ui/kit/cells/VXSplitlineCV.h"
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
    failCVModel = VXPopUpFailTipsCVModel::title(QString());
    nextBtnModel = VXPopUpOneBtnCVModel::btnName(VXText::next(), QStringLiteral("kNextBtnEvent"), 120, true);
    setTableViewDataSource({
        VXSpaceCVModel::height(24),
        VXPopUpBackCVModel::btnEvent(QStringLiteral("kBackBtnEvent")),
        VXSpaceCVModel::height(20),
        VXPopUpTitleCVModel::title(VXText::verify()),
        VXPopUpContentCVModel::content(VXText::enterTheVerificationCodeOfThe()),
        captchaCVModel,
        VXSplitlineCVModel::padding(80),
        VXSpaceCVModel::height(8),
        failCVModel,
        VXSpaceCVModel::height(8),
        nextBtnModel,
        VXSpaceCVModel::height(6),
        VXPopUpHelpCVModel::btnName(VXText::didNotReceiveAVerificationCode(), QStringLiteral("kHelpBtnEvent")),
    });
}

void VXVerifyMailView::updateModel(const QSharedPointer<QObject> &model)
{
    VXAccountStepView::updateModel(model);
    this->model = qSharedPointerObjectCast<VXVerifyMailViewModel>(model);
    listenEvent();
}

void VXVerifyMailView::listenEvent()
{
    VXAccountForm::listen(customView, QStringLiteral("kBackBtnEvent"), [this] {
        if (model)
            performEventWithName(model->eventName());
    });
    VXAccountForm::listen(customView, QStringLiteral("kNextBtnEvent"), [this] { next(); });
    VXAccountForm::listen(customView, QStringLiteral("kHelpBtnEvent"), [this] {
        VXPopUpFunction::show_captchaHelpView(this, VXAccountForm::disableWhileOpen(customView, nextBtnModel));
    });
}

void VXVerifyMailView::next()
{
    if (!nextBtnModel->enabled() || !model)
        return;
    const QString code = captchaCVModel->defaultValue();
    const QString error = VXAccountChecks::verificationCode(code);
    if (!error.isEmpty()) {
        VXAccountForm::showError(customView, failCVModel, error);
        return;
    }
    const QString email = model->email();
    VXAccountForm::sendRequest(this, customView, nextBtnModel, failCVModel,
        [this, code, email](auto onSuceess, auto onFailed) {
            WebAPI::user_validatePassword(this, code, email, onSuceess, onFailed);
        },
        [code, email](VXVerifyMailView *self, const QJsonValue &) {
            VXPopUpFunction::show_resetPwdView(self, email, code,
                VXAccountForm::disableWhileOpen(self->customView, self->nextBtnModel));
        });
}
