/*
 * Declares the step that collects an address and its model, whose event name the view fires to go
 * back.
 */
#pragma once
// First step of the password recovery: the account's e-mail, to which the service sends a
// verification code.
#include "ui/account/VXAccountStepView.h"
#include "ui/kit/VXModel.h"

class VXPopUpOneBtnCVModel;
class VXPopUpTFCVModel;

class VXForgetPwdViewModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString eventName READ eventName WRITE setEventName)
    VX_MODEL_FIELD(QString, eventName, setEventName)
public:
    static QSharedPointer<VXForgetPwdViewModel> eventName(const QString &eventName);
};

class VXForgetPwdView : public VXAccountStepView
{
    Q_OBJECT
public:
    using VXAccountStepView::VXAccountStepView;
    void setupConfig() override;
    void updateModel(const QSharedPointer<QObject> &model) override;

    QSharedPointer<VXForgetPwdViewModel> model;
    // Doubles as the guard in submit(), which returns early while this row is disabled.
    QSharedPointer<VXPopUpOneBtnCVModel> sendBtnModel;
    // Holds the address entered: it starts empty and submit() reads it from defaultValue().
    QSharedPointer<VXPopUpTFCVModel> emailCVModel;

protected:
    void back() override;
    void submit() override;
};
