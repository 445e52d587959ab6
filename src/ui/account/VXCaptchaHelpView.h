/*
 * Pairs a model that holds a single event name with a view of fixed text that fires this name when
 * the user goes back.
 */
#pragma once
// Advice for a verification code that did not arrive.
#include "ui/account/VXAccountStepView.h"
#include "ui/kit/VXModel.h"

class VXCaptchaHelpViewModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString eventName READ eventName WRITE setEventName)
    VX_MODEL_FIELD(QString, eventName, setEventName)
public:
    static QSharedPointer<VXCaptchaHelpViewModel> eventName(const QString &eventName);
};

class VXCaptchaHelpView : public VXAccountStepView
{
    Q_OBJECT
public:
    using VXAccountStepView::VXAccountStepView;
    void setupConfig() override;
    void updateModel(const QSharedPointer<QObject> &model) override;

    // Null until updateModel receives a model of this type.
    QSharedPointer<VXCaptchaHelpViewModel> model;

protected:
    void back() override;
};
