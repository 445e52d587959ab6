#include "ui/account/VXForgetPwdView.h"

#include "cloud/WebAPI.h"
#include "ui/account/VXAccountChecks.h"
#include "ui/account/VXAccountForm.h"
#include "ui/account/VXAccountPopUps.h"
#include "ui/kit/cells/VXPopUpBackCV.h"
#include "ui/kit/cells/VXPopUpContentCV.h"
#include "ui/kit/cells/VXPopUpFailTipsCV.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/cells/VXPopUpTFCV.h"
#include "ui/kit/cells/VXPopUpTitleCV.h"
#include "ui/kit/cells/VXSpaceCV.h"
#include "ui/kit/cells/VXSplitlineCV.h"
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
    failCVModel = VXPopUpFailTipsCVModel::title(QString());
    sendBtnModel = VXPopUpOneBtnCVModel::btnName(VXText::send(), QStringLiteral("kSendBtnEvent"), 120, true);
    setTableViewDataSource({
        VXSpaceCVModel::height(24),
        VXPopUpBackCVModel::btnEvent(QStringLiteral("kBackBtnEvent")),
        VXSpaceCVModel::height(20),
        VXPopUpTitleCVModel::title(VXText::forgotPassword()),
        VXPopUpContentCVModel::content(VXText::youWillBeSentAnE()),
        emailCVModel,
        VXSplitlineCVModel::padding(80),
        VXSpaceCVModel::height(8),
        failCVModel,
        VXSpaceCVModel::height(8),
        sendBtnModel,
    });
}

void VXForgetPwdView::updateModel(const QSharedPointer<QObject> &model)
{
    VXAccountStepView::updateModel(model);
    this->model = qSharedPointerObjectCast<VXForgetPwdViewModel>(model);
    listenEvent();
}

void VXForgetPwdView::listenEvent()
{
    VXAccountForm::listen(customView, QStringLiteral("kBackBtnEvent"), [this] {
        if (model)
            performEventWithName(model->eventName());
    });
    VXAccountForm::listen(customView, QStringLiteral("kSendBtnEvent"), [this] { send(); });
}

void VXForgetPwdView::send()
{
    if (!sendBtnModel->enabled())
        return;
    const QString email = emailCVModel->defaultValue();
    const QString error = VXAccountChecks::recoveryEmail(email);
    if (!error.isEmpty()) {
        VXAccountForm::showError(customView, failCVModel, error);
        return;
    }
    VXAccountForm::sendRequest(this, customView, sendBtnModel, failCVModel,
        [this, email](auto onSuceess, auto onFailed) { WebAPI::user_findPassword(this, email, onSuceess, onFailed); },
        [email](VXForgetPwdView *self, const QJsonValue &) {
            VXPopUpFunction::show_verifyMailView(self, email,
                VXAccountForm::disableWhileOpen(self->customView, self->sendBtnModel));
        });
}
