/*
 * Opens each account popup in the same way: register the view classes, build a model that carries
 * one or more event names, pass it to VXPopUpManager::showInView and listen on the returned
 * manager for those names. A view reports back by firing the name it finds in its model, so the
 * model and the listener must be given the same string. The recovery steps share showStep, while
 * sign-in, the account page and the sync menu call the manager directly. A null manager is
 * returned as it is, without listeners. The sign-in popup is also stored as the current login
 * popup, which the password reset later looks up to close.
 */
#include "ui/account/VXAccountPopUps.h"

#include "ui/account/VXCaptchaHelpView.h"
#include "ui/account/VXForgetPwdView.h"
#include "ui/account/VXLoginView.h"
#include "ui/account/VXResetPwdView.h"
#include "ui/account/VXSyncMenu.h"
#include "ui/account/VXUserInfoView.h"
#include "ui/account/VXVerifyMailView.h"
#include "ui/kit/style/VXColor.h"
#include "ui/services/VXViewClasses.h"

#include <QPointer>

namespace {

// The static local runs its lambda on the first call only, so the classes are registered once
// however many popups open. Each function that shows a popup comes through here first, directly or
// by way of showStep.
void registerViews()
{
    static const bool done = [] {
        VXRegisterViewClasses();
        VXPopUpViewRegistry::add<VXLoginView>();
        VXPopUpViewRegistry::add<VXForgetPwdView>();
        VXPopUpViewRegistry::add<VXVerifyMailView>();
        VXPopUpViewRegistry::add<VXCaptchaHelpView>();
        VXPopUpViewRegistry::add<VXResetPwdView>();
        VXPopUpViewRegistry::add<VXUserInfoView>();
        VXPopUpViewRegistry::add<VXSyncMenu>();
        return true;
    }();
    (void)done;
}

// A listener that closes the popup of that manager, once it is shown; nothing after it went.
VXPopUpManager::EventBlock closer(const VXPopUpManager::Ptr &mgr)
{
    // The listener holds a QPointer instead of the Ptr, so it does not own the manager. The
    // pointer turns null when the manager is destroyed, and a late event then does nothing.
    return [weak = QPointer<VXPopUpManager>(mgr.data())](const QVariant &) {
        if (weak)
            weak->close();
    };
}

// Shows a recovery step: slides in from the right over a clear cover, closes on its own event.
VXPopUpManager::Ptr showStep(QWidget *host, const QSharedPointer<QObject> &model, bool coverWithDissmiss,
                             const QString &eventName, VXPopUpManager::StatusBlock statusblock)
{
    // Registration has to come before showInView, which is given only a model and no view class.
    registerViews();
    auto mgr = VXPopUpManager::showInView(host, model, coverWithDissmiss, VXPopUpAnimation::sideLeft(),
                                          std::move(statusblock));
    // With no popup there is nothing to listen to, and the caller receives the null manager.
    if (mgr)
        mgr->addEventListenerWithName(eventName, closer(mgr));
    return mgr;
}

} // namespace

namespace VXPopUpFunction {

VXPopUpManager::Ptr show_loginView(QWidget *host, VXPopUpManager::StatusBlock statusblock,
                                   std::function<void(const QVariant &msg)> onSuccess)
{
    registerViews();
    // One string serves both sides: the view reads it from the model and fires it after a
    // successful sign-in or sign-up, and the listener below waits for it.
    const QString eventName = QStringLiteral("VXLoginViewModel");
    auto mgr = VXPopUpManager::showInView(host, VXLoginViewModel::eventName(eventName), VXColor::appStyle_000000(0.5),
                                          true, VXPopUpAnimation::fade(), std::move(statusblock));
    if (!mgr)
        return mgr;
    mgr->addEventListenerWithName(eventName,
        [weak = QPointer<VXPopUpManager>(mgr.data()), onSuccess = std::move(onSuccess)](const QVariant &msg) {
            if (!weak)
                return;
            // Calling an empty std::function throws, so a caller that passes no callback is
            // allowed for here.
            if (onSuccess)
                onSuccess(msg);
            weak->close();
        });
    // Set only once the popup exists. show_resetPwdView relies on it to close the sign-in view
    // from its innermost step.
    setCurrentLoginPopup(mgr);
    return mgr;
}

VXPopUpManager::Ptr show_forgetPwdView(QWidget *host, VXPopUpManager::StatusBlock statusblock)
{
    const QString eventName = QStringLiteral("VXForgetPwdViewModel");
    // Passes false for coverWithDissmiss, where the other three steps pass true.
    return showStep(host, VXForgetPwdViewModel::eventName(eventName), false, eventName, std::move(statusblock));
}

VXPopUpManager::Ptr show_verifyMailView(QWidget *host, const QString &email, VXPopUpManager::StatusBlock statusblock)
{
    const QString eventName = QStringLiteral("VXVerifyMailViewModel");
    // The address travels in the model next to the event name, so the view gets both in one
    // object.
    return showStep(host, VXVerifyMailViewModel::email(email, eventName), true, eventName, std::move(statusblock));
}

VXPopUpManager::Ptr show_captchaHelpView(QWidget *host, VXPopUpManager::StatusBlock statusblock)
{
    const QString eventName = QStringLiteral("VXCaptchaHelpViewModel");
    return showStep(host, VXCaptchaHelpViewModel::eventName(eventName), true, eventName, std::move(statusblock));
}

// Uses two events: "backEvent" closes just this step through the listener that showStep adds, and
// "resetEvent" closes the login popup.
VXPopUpManager::Ptr show_resetPwdView(QWidget *host, const QString &email, const QString &captcha,
                                      VXPopUpManager::StatusBlock statusblock)
{
    const QString backEvent = QStringLiteral("backEvent");
    auto mgr = showStep(host, VXResetPwdViewModel::email(email, captcha, backEvent, QStringLiteral("resetEvent")),
                        true, backEvent, std::move(statusblock));
    if (mgr) {
        // The steps are shown inside the sign-in view, so closing it removes them all.
        mgr->addEventListenerWithName(QStringLiteral("resetEvent"), [](const QVariant &) {
            // The login popup is looked up when the event fires, not when the step opens. If there
            // is none by then, nothing is closed.
            if (const auto login = currentLoginPopup())
                login->close();
        });
    }
    return mgr;
}

VXPopUpManager::Ptr show_userInfoView(QWidget *host, VXPopUpManager::StatusBlock statusblock)
{
    registerViews();
    const QString eventName = QStringLiteral("VXUserInfoViewModel");
    auto mgr = VXPopUpManager::showInView(host, VXUserInfoViewModel::eventName(eventName), true,
                                          VXPopUpAnimation::fade(), std::move(statusblock));
    if (mgr)
        mgr->addEventListenerWithName(eventName, closer(mgr));
    return mgr;
}

VXPopUpManager::Ptr show_syncMenuView(QWidget *host, std::function<void()> onUpload, std::function<void()> onDownload,
                                      std::function<void()> onExport, std::function<void()> onImport)
{
    registerViews();
    // The factory takes the first two event names and the setters add the other two. All four must
    // match the names listened to below, or choosing that entry has no effect.
    auto model = VXSyncMenuModel::uploadEvent(QStringLiteral("uploadEvent"), QStringLiteral("downloadEvent"));
    model->setExportEvent(QStringLiteral("exportEvent"));
    model->setImportEvent(QStringLiteral("importEvent"));
    auto mgr = VXPopUpManager::showInView(host, model, true, VXPopUpAnimation::fade(), nullptr);
    // The callbacks are dropped uncalled when no popup could be shown.
    if (!mgr)
        return mgr;
    // Makes a separate listener for each entry, with its own callback and a shared weak view of
    // the manager. An empty callback, the default for export and import, still closes the menu and
    // then runs nothing.
    auto closeThen = [weak = QPointer<VXPopUpManager>(mgr.data())](std::function<void()> then) {
        return [weak, then = std::move(then)](const QVariant &) {
            if (!weak)
                return;
            weak->close();
            if (then)
                then();
        };
    };
    mgr->addEventListenerWithName(QStringLiteral("uploadEvent"), closeThen(std::move(onUpload)));
    mgr->addEventListenerWithName(QStringLiteral("downloadEvent"), closeThen(std::move(onDownload)));
    mgr->addEventListenerWithName(QStringLiteral("exportEvent"), closeThen(std::move(onExport)));
    mgr->addEventListenerWithName(QStringLiteral("importEvent"), closeThen(std::move(onImport)));
    return mgr;
}

} // namespace VXPopUpFunction
