// What the main screen's buttons and popups lead to.
#include "ui/main/VXMainController.h"

#include "engine/VXMouseListener.h"
#include "model/VXActionKeys.h"
#include "platform/VXWorkspace.h"
#include "ui/account/VXAccountPopUps.h"
#include "ui/appchooser/VXAppChooserController.h"
#include "ui/appchooser/VXAppChooserTexts.h"
#include "ui/device/VXDevicePopUps.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/views/VXTitleContentTwoBtnView.h"
#include "ui/main/VXMainView.h"
#include "ui/pairing/VXMatchCodeFunction.h"
#include "ui/services/VXAccountService.h"
#include "ui/services/VXMappingService.h"
#include "ui/services/VXRelauncher.h"
#include "ui/services/VXScreenServices.h"
#include "ui/services/VXSyncService.h"
#include "ui/settings/VXSettingsPopUpFunction.h"
#include "util/VXPlatformTexts.h"
#include "util/VXTexts.h"

#include <QSettings>

namespace {
// Holds the control type whose settings popup is to open again; it is read once and removed by
// showRelaunchSettingView().
constexpr char kRelaunchMouseTypeKey[] = "kRelaunchMouseTypeKey";
} // namespace

// The welcome note's callback picks the next popup. With a matching mouse the settings left open
// by a relaunch come back; without one the device notice appears and the relaunch keys stay
// stored.
void VXMainController::showWeclomeView()
{
    QPointer<VXMainController> self(this);
    VXPopUpFunction::show_weclcomeView(m_view, [self] {
        if (!self || !self->m_view)
            return;
        if (VXScreenServices::of(self->m_view).mouseListener->isMouseMatching())
            self->showRelaunchSettingView();
        else
            self->showNoConnectView();
    });
}

void VXMainController::showNoConnectView()
{
    QPointer<VXMainController> self(this);
    // One status callback serves both the notice and the match code popup it can lead to, so the
    // strip is quieted for either.
    const auto forbid = forbidWhileShown();
    VXPopUpFunction::show_deviceNoConnectView(
        m_view,
        [self](const QVariant &) {
            if (self)
                self->connectDeviceBtnChick();
        },
        [self, forbid](const QVariant &) {
            if (self)
                VXPopUpFunction::show_matchCodeView(self->m_view, forbid);
        },
        forbid);
}

void VXMainController::showRelaunchSettingView()
{
    QSettings defaults;
    if (!defaults.contains(QLatin1String(kRelaunchMouseTypeKey)))
        return;
    // Stays a uint until it has been compared below: narrowed to quint16 first, 65536 plus a valid
    // type would pass for that type. A value that is no number reads as 0.
    const uint type = defaults.value(QLatin1String(kRelaunchMouseTypeKey)).toUInt();
    const QString app = defaults.value(QLatin1String(VXRelauncher::kRelaunchAppNameKey)).toString();
    // Both keys go before anything is opened, so the popup comes back once and not at each later
    // start.
    defaults.remove(QLatin1String(kRelaunchMouseTypeKey));
    defaults.remove(QLatin1String(VXRelauncher::kRelaunchAppNameKey));
    // Writes the removal out now, so that status() further down can tell whether it worked. A
    // failure is reported with the settings file's name, but the popup is still opened.
    defaults.sync();
    // The settings were editing an application's mapping: that one again, while it exists.
    if (!app.isEmpty() && m_chooser)
        m_chooser->select(app);
    if (defaults.status() != QSettings::NoError)
        VXPopUpFunction::show_resultView(false, QStringLiteral("%1: %2").arg(defaults.fileName(), VXText::failed()));
    // Only the button settings relaunch; any other value (a damaged setting) opens nothing.
    if (type == VXUsageMiddle || type == VXUsageSideUp || type == VXUsageSideDown)
        showMouseSettingViewWithBtn(quint16(type));
}

void VXMainController::loginBtnChick()
{
    // The button's selected look is taken back before either popup opens.
    m_view->deselectLoginBtn();
    if (!VXScreenServices::of(m_view).account->isLogin()) {
        showLoginView();
        return;
    }
    VXPopUpFunction::show_userInfoView(m_view, forbidWhileShown());
}

// Serves the login button and the sync button alike. Success only updates the account display;
// after a login that began at the sync button, the user clicks sync again to get the menu.
void VXMainController::showLoginView()
{
    QPointer<VXMainController> self(this);
    auto onSuccess = [self](const QVariant &) {
        if (self)
            self->displayLoginBtn();
    };
    VXPopUpFunction::show_loginView(m_view, forbidWhileShown(), onSuccess);
}

void VXMainController::syncBtnChick()
{
    // Without a login the whole menu is withheld, the export and import to a file included.
    if (!VXScreenServices::of(m_view).account->isLogin()) {
        showLoginView();
        m_view->deselectSyncBtn();
        return;
    }
    // The menu may still be open when the controller goes, so each of its four actions checks the
    // weak pointer first.
    QPointer<VXMainController> self(this);
    auto onUpload = [self] {
        if (self)
            self->uploadScheme();
    };
    auto onDownload = [self] {
        if (self)
            self->downloadScheme();
    };
    auto onExport = [self] {
        if (self)
            self->exportToFile();
    };
    auto onImport = [self] {
        if (self)
            self->importFromFile();
    };
    VXPopUpFunction::show_syncMenuView(m_view, onUpload, onDownload, onExport, onImport);
}

void VXMainController::uploadScheme()
{
    // One upload at a time: a second request only shows the "uploading" message.
    if (m_isUploading) {
        VXPopUpFunction::show_resultView(m_view, true, VXText::uploading());
        return;
    }
    // Set before the call, because a callback that ran at once would otherwise clear the flag
    // first and leave it stuck at true. Both outcomes clear it.
    m_isUploading = true;
    QPointer<VXMainController> self(this);
    VXScreenServices::of(m_view).sync->uploadScheme(
        this,
        [self] {
            if (!self)
                return;
            self->m_isUploading = false;
            VXPopUpFunction::show_resultView(self->m_view, true, VXText::uploadCompleted());
        },
        [self](int, const QString &) {
            if (!self)
                return;
            self->m_isUploading = false;
            VXPopUpFunction::show_resultView(self->m_view, false, VXText::uploadFailed());
        });
}

void VXMainController::downloadScheme()
{
    QPointer<VXMainController> self(this);
    VXScreenServices::of(m_view).sync->downloadScheme(
        this,
        [self] {
            if (!self)
                return;
            // A download can add or remove mappings, so the chooser is read again along with the
            // indicators, and before the message appears.
            self->reloadMappings();
            VXPopUpFunction::show_resultView(self->m_view, true, VXText::synced());
        },
        [self](int, const QString &message) {
            // Nothing is reloaded on failure. The message is the one the sync service gives, while
            // a failed upload shows a fixed text.
            if (self)
                VXPopUpFunction::show_resultView(self->m_view, false, message);
        });
}

void VXMainController::aboutBtnChick()
{
    QPointer<VXMainController> self(this);
    VXPopUpFunction::show_aboutView(m_view, [self](bool flag) {
        if (self)
            self->aboutStatusChanged(flag);
    });
}

// Runs with true when the popup opens and false when it closes, so both effects have to be undone
// by the same call.
void VXMainController::aboutStatusChanged(bool shown)
{
    forbidBtnEffect(shown);
    if (m_view)
        m_view->markAboutShown(shown);
}

void VXMainController::middleBtnChick() { showMouseSettingViewWithBtn(VXUsageMiddle); }
void VXMainController::sideUpChick() { showMouseSettingViewWithBtn(VXUsageSideUp); }
void VXMainController::sideDownChick() { showMouseSettingViewWithBtn(VXUsageSideDown); }
void VXMainController::middleScrollWheel() { showScrollWheelSettingViewWithBtn(VXUsageMiddleScrollWheel); }
void VXMainController::sideScrollWheelChick() { showScrollWheelSettingViewWithBtn(VXUsageSideScrollWheel); }

// The callback carries the control type, so closing the popup unmarks the same control that
// opening it marked.
VXPopUpManager::StatusBlock VXMainController::settingStatusBlock(quint16 mouseType)
{
    QPointer<VXMainController> self(this);
    return [self, mouseType](bool flag) {
        if (!self || !self->m_view)
            return;
        self->m_view->markSettingOpen(mouseType, flag);
        self->forbidBtnEffect(flag);
    };
}

void VXMainController::showSettingPopup(quint16 mouseType, SettingPopupEntry show)
{
    // Fetched first, since this can make the chooser fall back to all applications. The name given
    // to the relauncher below is then the selection that the entry really belongs to.
    const auto keyModel = entryForCurrent(mouseType);
    QPointer<VXMainController> self(this);
    const auto onActionChange = [self](const QVariant &) {
        if (self)
            self->actionKeyChanged();
    };
    // Sent before the popup is made, so it reports the request and not that a popup is on screen.
    Q_EMIT settingsPopupRequested(mouseType);
    // Lets a relaunch from inside the popup return to the same application, which
    // showRelaunchSettingView() selects again. Set for each popup, so an earlier popup's name does
    // not linger.
    VXScreenServices::of(m_view).relauncher->setRelaunchAppName(m_chooser ? m_chooser->currentApp() : QString());
    // The entry point is a plain function pointer, which is why the button and wheel popups must
    // keep the same signature.
    show(m_view, keyModel, mouseType, settingStatusBlock(mouseType), onActionChange);
}

void VXMainController::showMouseSettingViewWithBtn(quint16 mouseType)
{
    showSettingPopup(mouseType, &VXPopUpFunction::show_mouseSettingView);
}

void VXMainController::showScrollWheelSettingViewWithBtn(quint16 mouseType)
{
    showSettingPopup(mouseType, &VXPopUpFunction::show_scrollWheelSettingView);
}

// With all applications selected this asks for a plain confirmation. With one application selected
// it first has to ask which mapping is meant.
void VXMainController::restoreDefaultBtnChick()
{
    if (m_chooser && !m_chooser->isAllSelected()) {
        restoreDefaultsOfApplication();
        return;
    }
    QPointer<VXMainController> self(this);
    VXPopUpFunction::show_restoreDefaultView(
        m_view, nullptr,
        [self](const QVariant &) {
            if (!self || !self->m_view)
                return;
            // Only reached by confirming. The set of mappings can change with it, so the chooser
            // and the indicators are both read again.
            VXScreenServices::of(self->m_view).mapping->restoreDefaults();
            self->reloadMappings();
        },
        forbidWhileShown());
}

void VXMainController::restoreDefaultsOfApplication()
{
    // With an application selected, the user says which mapping goes back to its defaults; a
    // click beside the question cancels.
    const QString app = m_chooser->currentApp();
    // The question shows the application's display name, while the reset below uses the identifier
    // in app. The left button stands for this application, the right one for all.
    auto model = VXTitleContentTwoBtnViewModel::title(
        VXText::resetToDefaultSettings(), VXAppChooserText::resetWhichQuestion(VXAppChooserText::nameInText(m_chooser->currentDisplayName())),
        VXAppChooserText::thisApplication(), VXAppChooserText::allApplications(), QStringLiteral("kLeftBtnChickEvent"),
        QStringLiteral("kRightBtnChickEvent"));
    auto mgr = VXPopUpManager::showInView(m_view, model, VXColor::appStyle_000000(0.5), true, VXPopUpAnimation::fade(),
                                          forbidWhileShown());
    // No popup was made, so there is nothing to attach the answers to and nothing is reset.
    if (!mgr)
        return;
    // The popup keeps these listeners, so they refer back to it weakly and check that it is still
    // there before closing it.
    QPointer<VXPopUpManager> weak(mgr.data());
    QPointer<VXMainController> self(this);
    // app was copied when the question was asked, so the answer applies to the application named
    // in it even if the selection has changed since.
    mgr->addEventListenerWithName(QStringLiteral("kLeftBtnChickEvent"), [weak, self, app](const QVariant &) {
        if (weak)
            weak->close();
        if (!self || !self->m_view)
            return;
        VXScreenServices::of(self->m_view).mapping->restoreDefaultsOf(app);
        // Refreshing the names is enough here: should the application's mapping be gone,
        // entryForCurrent() notices and reloads the chooser itself.
        self->actionKeyChanged();
    });
    mgr->addEventListenerWithName(QStringLiteral("kRightBtnChickEvent"), [weak, self](const QVariant &) {
        if (weak)
            weak->close();
        if (!self || !self->m_view)
            return;
        VXScreenServices::of(self->m_view).mapping->restoreDefaults();
        // All mappings were reset, so the chooser's list is read again too, unlike after the left
        // button.
        self->reloadMappings();
    });
}

// Opens the same match code popup as the second choice of the device notice.
void VXMainController::driverBtnChick()
{
    VXPopUpFunction::show_matchCodeView(m_view, forbidWhileShown());
}

void VXMainController::connectDeviceBtnChick()
{
    // Also reached from the device notice. No workspace and a failed attempt to open the Bluetooth
    // settings end in the same message; success shows nothing here.
    VXWorkspace *workspace = VXScreenServices::of(m_view).workspace;
    if (!workspace || !workspace->openBluetoothSettings())
        VXPopUpFunction::show_resultView(m_view, false, VXText::noBluetoothSettingsToolWasFound());
}
