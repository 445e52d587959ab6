#include "ui/account/VXResetPwdView.h"

#include "cloud/WebAPI.h"
#include "ui/account/VXAccountChecks.h"
#include "ui/account/VXAccountForm.h"
#include "ui/kit/cells/VXPopUpBackCV.h"
#include "ui/kit/cells/VXPopUpFailTipsCV.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/cells/VXPopUpSecureTFCV.h"
#include "ui/kit/cells/VXPopUpTitleCV.h"
#include "ui/kit/cells/VXSpaceCV.h"
#include "ui/kit/cells/VXSplitlineCV.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "util/VXNotificationCenter.h"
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
    failCVModel = VXPopUpFailTipsCVModel::title(QString());
    finishBtnModel = VXPopUpOneBtnCVModel::btnName(VXText::complete(), QStringLiteral("kFinishBtnEvent"), 120, true);
    setTableViewDataSource({
        VXSpaceCVModel::height(24),
        VXPopUpBackCVModel::btnEvent(QStringLiteral("kBackBtnEvent")),
        VXSpaceCVModel::height(20),
        VXPopUpTitleCVModel::title(VXText::resetYourPassword()),
        VXSpaceCVModel::height(25),
        pwdCVModel,
        VXSplitlineCVModel::padding(80),
        VXSpaceCVModel::height(13),
        repwdCVModel,
        VXSplitlineCVModel::padding(80),
        VXSpaceCVModel::height(8),
        failCVModel,
        VXSpaceCVModel::height(8),
        finishBtnModel,
    });
}

void VXResetPwdView::updateModel(const QSharedPointer<QObject> &model)
{
    VXAccountStepView::updateModel(model);
    this->model = qSharedPointerObjectCast<VXResetPwdViewModel>(model);
    listenEvent();
}

void VXResetPwdView::listenEvent()
{
    VXAccountForm::listen(customView, QStringLiteral("kBackBtnEvent"), [this] {
        if (model)
            performEventWithName(model->backEvent());
    });
    VXAccountForm::listen(customView, QStringLiteral("kFinishBtnEvent"), [this] { finish(); });
}

void VXResetPwdView::finish()
{
    if (!finishBtnModel->enabled() || !model)
        return;
    const QString password = pwdCVModel->defaultValue();
    const QString error = VXAccountChecks::newPassword(password, repwdCVModel->defaultValue());
    if (!error.isEmpty()) {
        VXAccountForm::showError(customView, failCVModel, error);
        return;
    }
    const QString captcha = model->captcha();
    const QString email = model->email();
    VXAccountForm::sendRequest(this, customView, finishBtnModel, failCVModel,
        [this, captcha, email, password](auto onSuceess, auto onFailed) {
            WebAPI::user_newPassword(this, captcha, email, password, onSuceess, onFailed);
        },
        [](VXResetPwdView *self, const QJsonValue &) {
            // Closes the sign-in popup and every step shown inside it, this one included.
            if (self->model)
                self->performEventWithName(self->model->resetEvent());
            VXNotificationCenter::defaultCenter()->postNotificationName(QString::fromLatin1(VXLogoutNotification));
            VXPopUpFunction::show_resultView(true, VXText::yourPasswordHasBeenReset());
        });
}
