#pragma once
// Second step of the password recovery: the code that the service mailed; the service
// checks it. A help link explains what to do when no code arrived.
#include "ui/account/VXAccountStepView.h"
#include "ui/kit/VXModel.h"

class VXPopUpOneBtnCVModel;
class VXPopUpTFCVModel;

class VXVerifyMailViewModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail)
    Q_PROPERTY(QString eventName READ eventName WRITE setEventName)
    VX_MODEL_FIELD(QString, email, setEmail)
    VX_MODEL_FIELD(QString, eventName, setEventName)
public:
    static QSharedPointer<VXVerifyMailViewModel> email(const QString &email, const QString &eventName);
};

class VXVerifyMailView : public VXAccountStepView
{
    Q_OBJECT
public:
    using VXAccountStepView::VXAccountStepView;
    void setupConfig() override;
    void updateModel(const QSharedPointer<QObject> &model) override;

    QSharedPointer<VXVerifyMailViewModel> model;
    QSharedPointer<VXPopUpOneBtnCVModel> nextBtnModel;
    QSharedPointer<VXPopUpTFCVModel> captchaCVModel;

protected:
    void back() override;
    void submit() override;
    void help() override;
};
