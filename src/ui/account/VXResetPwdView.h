#pragma once
// Last step of the password recovery: the new password twice. On success the whole sign-in
// popup closes and the local sign-in is cleared.
#include "ui/account/VXAccountStepView.h"
#include "ui/kit/VXModel.h"

class VXPopUpOneBtnCVModel;
class VXPopUpSecureTFCVModel;

class VXResetPwdViewModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail)
    Q_PROPERTY(QString captcha READ captcha WRITE setCaptcha)
    Q_PROPERTY(QString backEvent READ backEvent WRITE setBackEvent)
    Q_PROPERTY(QString resetEvent READ resetEvent WRITE setResetEvent)
    VX_MODEL_FIELD(QString, email, setEmail)
    VX_MODEL_FIELD(QString, captcha, setCaptcha)
    VX_MODEL_FIELD(QString, backEvent, setBackEvent)
    VX_MODEL_FIELD(QString, resetEvent, setResetEvent)
public:
    static QSharedPointer<VXResetPwdViewModel> email(const QString &email, const QString &captcha,
                                                     const QString &backEvent, const QString &resetEvent);
    // The verification code never shows in diagnostics.
    QString description() const override;
};

class VXResetPwdView : public VXAccountStepView
{
    Q_OBJECT
public:
    using VXAccountStepView::VXAccountStepView;
    void setupConfig() override;
    void updateModel(const QSharedPointer<QObject> &model) override;

    QSharedPointer<VXResetPwdViewModel> model;
    QSharedPointer<VXPopUpSecureTFCVModel> pwdCVModel;
    QSharedPointer<VXPopUpSecureTFCVModel> repwdCVModel;
    // The "Complete" button row.
    QSharedPointer<VXPopUpOneBtnCVModel> finishBtnModel;

protected:
    void back() override;
    void submit() override;
};
