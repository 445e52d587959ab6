/*
 * Opens the small popups and ties their events to the caller's blocks. Each entry point builds a
 * model, passes it to VXPopUpManager::showInView and returns the manager, or returns early when
 * there is none, before adding listeners. The views only perform event names, so the name put in
 * the model and the one given to addEventListenerWithName have to be the same string.
 */
#include "ui/device/VXDevicePopUps.h"

#include "ui/device/VXAboutView.h"
#include "ui/device/VXDeviceController.h"
#include "ui/device/VXDeviceNoConnectView.h"
#include "ui/device/VXWelcomeView.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/views/VXTitleContentTwoBtnView.h"
#include "ui/services/VXViewClasses.h"
#include "util/TKTimerTool.h"
#include "util/VXTexts.h"

#include <QPointer>

namespace {
// Read when a welcome note is shown, so a change affects only notes opened later.
double g_welcomeDuration = 1.0;

void registerViews()
{
    VXRegisterViewClasses();
    VXPopUpViewRegistry::add<VXWelcomeView>();
    VXPopUpViewRegistry::add<VXDeviceNoConnectView>();
    VXPopUpViewRegistry::add<VXAboutView>();
}

// A listener that ignores a popup already closed.
VXPopUpManager::EventBlock thenClose(const VXPopUpManager::Ptr &mgr, VXPopUpFunction::VXMessageBlock block)
{
    // The manager keeps this listener; a strong pointer in it would make the manager keep itself
    // alive.
    QPointer<VXPopUpManager> weak(mgr.data());
    return [weak, block = std::move(block)](const QVariant &msg) {
        if (!weak)
            return;
        if (block)
            block(msg);
        // The block runs while the popup is still open and may itself release the manager, hence
        // the second check.
        if (weak)
            weak->close();
    };
}
} // namespace

namespace VXPopUpFunction {

double welcomeViewDuration() { return g_welcomeDuration; }
void setWelcomeViewDuration(double seconds) { g_welcomeDuration = seconds; }

VXPopUpManager::Ptr show_weclcomeView(QWidget *view, std::function<void()> onDissmiss)
{
    registerViews();
    auto mgr = VXPopUpManager::showInView(view, VXWelcomeViewModel::model(), VXPopUpAnimation::none());
    if (!mgr)
        return mgr;
    // The delay keeps the manager, so a click that closed the note early still leads on to
    // what follows it.
    TKTimerTool::dealyNoCover(mgr.data(), g_welcomeDuration, [mgr, onDissmiss] {
        // onDissmiss is called only from here, so a click that closes the note early does not
        // bring the next step forward: by default it still comes one second after opening.
        mgr->close();
        if (onDissmiss)
            onDissmiss();
    });
    return mgr;
}

VXPopUpManager::Ptr show_deviceNoConnectView(QWidget *view, VXMessageBlock onConnect, VXMessageBlock onPair,
                                             VXPopUpManager::StatusBlock statusblock)
{
    registerViews();
    auto model = VXDeviceNoConnectViewModel::connectEvent(QStringLiteral("connectEvent"), QStringLiteral("pairEvent"));
    auto mgr = VXPopUpManager::showInView(view, model, VXPopUpAnimation::none(), std::move(statusblock));
    if (!mgr)
        return mgr;
    // Unlike thenClose, these two listeners only pass the message on, so the notice stays open
    // after a click unless the callback closes it.
    mgr->addEventListenerWithName(QStringLiteral("connectEvent"), [onConnect](const QVariant &msg) {
        if (onConnect)
            onConnect(msg);
    });
    mgr->addEventListenerWithName(QStringLiteral("pairEvent"), [onPair](const QVariant &msg) {
        if (onPair)
            onPair(msg);
    });
    // Passes a plain pointer that becomes a QPointer, so waiting for a mouse does not keep the
    // manager alive.
    VXDeviceController::closeWhenMouseMatches(view, mgr.data());
    return mgr;
}

VXPopUpManager::Ptr show_aboutView(QWidget *view, VXPopUpManager::StatusBlock statusblock)
{
    registerViews();
    const QString eventName = QStringLiteral("VXAboutViewModel");
    auto mgr = VXPopUpManager::showInView(view, VXAboutViewModel::eventName(eventName), VXPopUpAnimation::fade(),
                                          std::move(statusblock));
    if (!mgr)
        return mgr;
    // With a null block, thenClose just closes the popup.
    mgr->addEventListenerWithName(eventName, thenClose(mgr, nullptr));
    // The view is the connection's context, so the connection ends with it; the host can go away
    // separately and is therefore checked in the handler.
    if (auto *about = qobject_cast<VXAboutView *>(mgr->baseView())) {
        QPointer<QWidget> host(view);
        QObject::connect(about, &VXAboutView::websiteRequested, about, [host](const QUrl &url) {
            if (host)
                VXDeviceController::openWebsite(host, url);
        });
    }
    return mgr;
}

VXPopUpManager::Ptr show_restoreDefaultView(QWidget *view, VXMessageBlock onCancel, VXMessageBlock onConfirm,
                                            VXPopUpManager::StatusBlock statusblock)
{
    // The left button pairs the cancel text with the left event and the right one pairs ok with
    // the right event; swapping the texts alone would make "cancel" run onConfirm.
    auto model = VXTitleContentTwoBtnViewModel::title(
        VXText::resetToDefaultSettings(), VXText::resettingToDefaultSettingsClearsAll(), VXText::cancel(),
        VXText::ok(), QStringLiteral("kLeftBtnChickEvent"), QStringLiteral("kRightBtnChickEvent"));
    auto mgr = VXPopUpManager::showInView(view, model, VXColor::appStyle_000000(0.5), true, VXPopUpAnimation::fade(),
                                          std::move(statusblock));
    if (!mgr)
        return mgr;
    mgr->addEventListenerWithName(QStringLiteral("kLeftBtnChickEvent"), thenClose(mgr, std::move(onCancel)));
    mgr->addEventListenerWithName(QStringLiteral("kRightBtnChickEvent"), thenClose(mgr, std::move(onConfirm)));
    return mgr;
}

} // namespace VXPopUpFunction
