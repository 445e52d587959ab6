// What the main screen's buttons and popups lead to.
#include "ui/main/VXMainController.h"

#include "cloud/VXSyncTool.h"
#include "model/VXActionKeys.h"
#include "engine/VXMouseListener.h"
#include "platform/VXWorkspace.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXUserInfoTool.h"
#include "ui/account/VXAccountPopUps.h"
#include "ui/device/VXDevicePopUps.h"
#include "ui/kit/controls/VXImageButton.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/popup/VXNormalAnimation.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "ui/kit/style/VXLayerEffect.h"
#include "ui/main/VXIndicateView.h"
#include "ui/main/VXMainMapping.h"
#include "ui/main/VXMouseButton.h"
#include "ui/pairing/VXMatchCodeFunction.h"
#include "ui/services/VXScreenServices.h"
#include "ui/settings/VXSettingsPopUpFunction.h"
#include "util/VXPlatformTexts.h"
#include "util/VXTexts.h"

#include <QSettings>

namespace {
constexpr char kRelaunchMouseTypeKey[] = "kRelaunchMouseTypeKey";
constexpr double kPictureFadeDuration = 0.25;
constexpr int kLinearCurve = 3;
} // namespace

void VXMainController::showWeclomeView()
{
    QPointer<VXMainController> self(this);
    VXPopUpFunction::show_weclcomeView(this, [self] {
        if (!self)
            return;
        if (VXScreenServices::of(self).mouseListener->isMouseMatching())
            self->showRelaunchSettingView();
        else
            self->showNoConnectView();
    });
}

void VXMainController::showNoConnectView()
{
    QPointer<VXMainController> self(this);
    auto forbid = [self](bool flag) {
        if (self)
            self->forbidBtnEffect(flag);
    };
    VXPopUpFunction::show_deviceNoConnectView(
        this,
        [self](const QVariant &) {
            if (self)
                self->connectDeviceBtnChick();
        },
        [self, forbid](const QVariant &) {
            if (!self)
                return;
            VXPopUpFunction::show_matchCodeView(self, forbid);
        },
        forbid);
}

void VXMainController::showRelaunchSettingView()
{
    QSettings defaults;
    if (!defaults.contains(QLatin1String(kRelaunchMouseTypeKey)))
        return;
    const uint type = defaults.value(QLatin1String(kRelaunchMouseTypeKey)).toUInt();
    defaults.remove(QLatin1String(kRelaunchMouseTypeKey));
    defaults.sync();
    if (defaults.status() != QSettings::NoError)
        VXPopUpFunction::show_resultView(false, QStringLiteral("%1: %2").arg(defaults.fileName(), VXText::failed()));
    // Only the button settings relaunch; any other value (a damaged setting) opens nothing.
    if (type == VXUsageMiddle)
        showMouseSettingViewWithBtn(middleBtn, VXUsageMiddle);
    else if (type == VXUsageSideUp)
        showMouseSettingViewWithBtn(sideUpBtn, VXUsageSideUp);
    else if (type == VXUsageSideDown)
        showMouseSettingViewWithBtn(sideDownBtn, VXUsageSideDown);
}

void VXMainController::loginBtnChick()
{
    loginBtn->setIsSelected(false);
    if (!VXUserInfoTool::isLogin()) {
        showLoginView();
        return;
    }
    QPointer<VXMainController> self(this);
    auto statusblock = [self](bool flag) {
        if (self)
            self->forbidBtnEffect(flag);
    };
    VXPopUpFunction::show_userInfoView(this, statusblock);
}

void VXMainController::showLoginView()
{
    QPointer<VXMainController> self(this);
    auto statusblock = [self](bool flag) {
        if (self)
            self->forbidBtnEffect(flag);
    };
    auto onSuccess = [self](const QVariant &) {
        if (self)
            self->displayLoginBtn();
    };
    VXPopUpFunction::show_loginView(this, statusblock, onSuccess);
}

void VXMainController::syncBtnChick()
{
    if (!VXUserInfoTool::isLogin()) {
        showLoginView();
        syncBtn->setIsSelected(false);
        return;
    }
    QPointer<VXMainController> self(this);
    auto onUpload = [self] {
        if (self)
            self->uploadScheme();
    };
    auto onDownload = [self] {
        if (self)
            self->downloadScheme();
    };
    VXPopUpFunction::show_syncMenuView(this, onUpload, onDownload);
}

void VXMainController::uploadScheme()
{
    if (m_isUploading) {
        VXPopUpFunction::show_resultView(this, true, VXText::uploading());
        return;
    }
    m_isUploading = true;
    QPointer<VXMainController> self(this);
    VXSyncTool::uploadSchemeToServerWithID(
        this, nullptr,
        [self](const QJsonValue &) {
            if (!self)
                return;
            self->m_isUploading = false;
            VXPopUpFunction::show_resultView(self, true, VXText::uploadCompleted());
        },
        [self](int, const QString &) {
            if (!self)
                return;
            self->m_isUploading = false;
            VXPopUpFunction::show_resultView(self, false, VXText::uploadFailed());
        });
}

void VXMainController::downloadScheme()
{
    QPointer<VXMainController> self(this);
    VXSyncTool::downLoadSchemeWithID(
        this,
        [self] {
            if (!self)
                return;
            self->actionKeyChanged();
            VXPopUpFunction::show_resultView(self, true, VXText::synced());
        },
        [self](int, const QString &message) {
            if (self)
                VXPopUpFunction::show_resultView(self, false, message);
        });
}

void VXMainController::aboutBtnChick()
{
    QPointer<VXMainController> self(this);
    VXPopUpFunction::show_aboutView(this, [self](bool flag) {
        if (self)
            self->aboutStatusChanged(flag);
    });
}

void VXMainController::aboutStatusChanged(bool shown)
{
    forbidBtnEffect(shown);
    aboutBtn->setIsForbidEffect(shown);
    aboutBtn->setIsSelected(shown);
    // The picture fades out under the about page and back when it goes.
    if (m_pictureFade && m_pictureFade->isRunning())
        m_pictureFade->stopAnimation();
    const qreal a0 = VXLayerEffect::alphaOf(bgImageV);
    const qreal d = shown ? 1 : -1;
    QPointer<VXImageView> picture(bgImageV);
    m_pictureFade = VXNormalAnimation::animateWithDuration(
        kPictureFadeDuration, kLinearCurve,
        [picture, a0, d](float p) {
            if (picture)
                VXLayerEffect::of(picture)->setAlpha(qBound(0.0, a0 - p * d, 1.0));
        },
        nullptr, this);
}

void VXMainController::middleBtnChick(VXMouseButton *sender) { showMouseSettingViewWithBtn(sender, VXUsageMiddle); }
void VXMainController::sideUpChick(VXMouseButton *sender) { showMouseSettingViewWithBtn(sender, VXUsageSideUp); }
void VXMainController::sideDownChick(VXMouseButton *sender) { showMouseSettingViewWithBtn(sender, VXUsageSideDown); }

void VXMainController::middleScrollWheel(VXMouseButton *sender)
{
    showScrollWheelSettingViewWithBtn(sender, VXUsageMiddleScrollWheel);
}

void VXMainController::sideScrollWheelChick(VXMouseButton *sender)
{
    showScrollWheelSettingViewWithBtn(sender, VXUsageSideScrollWheel);
}

VXPopUpManager::StatusBlock VXMainController::settingStatusBlock(VXMouseButton *btn, quint16 mouseType)
{
    QPointer<VXMainController> self(this);
    QPointer<VXMouseButton> button(btn);
    return [self, button, mouseType](bool flag) {
        if (!self)
            return;
        if (button)
            button->setIsSelected(flag);
        const std::pair<VXIndicateView *, quint16> marks[] = {
            {self->middleIndicateView, VXUsageMiddle},
            {self->sideDownIndicateView, VXUsageSideDown},
            {self->sideUpIndicateView, VXUsageSideUp},
            {self->mswIndicateView, VXUsageMiddleScrollWheel},
            {self->sswIndicateView, VXUsageSideScrollWheel},
        };
        // Only the indicators of the popup's kind (buttons or wheels) change.
        const bool wheel = VXIsWheelUsage(mouseType);
        for (const auto &[view, usage] : marks) {
            if (VXIsWheelUsage(usage) == wheel)
                view->setIsSelect(flag && usage == mouseType);
        }
        self->forbidBtnEffect(flag);
    };
}

void VXMainController::showSettingPopup(VXMouseButton *btn, quint16 mouseType, SettingPopupEntry show)
{
    const auto keyModel = VXMouseStoreMgr::mouseForApp(QString::fromLatin1(kAppNameAllKey))->getMouseKeyModel(mouseType);
    QPointer<VXMainController> self(this);
    const auto onActionChange = [self](const QVariant &) {
        if (self)
            self->actionKeyChanged();
    };
    Q_EMIT settingsPopupRequested(mouseType);
    show(this, keyModel, mouseType, settingStatusBlock(btn, mouseType), onActionChange);
}

void VXMainController::showMouseSettingViewWithBtn(VXMouseButton *btn, quint16 mouseType)
{
    showSettingPopup(btn, mouseType, &VXPopUpFunction::show_mouseSettingView);
}

void VXMainController::showScrollWheelSettingViewWithBtn(VXMouseButton *btn, quint16 mouseType)
{
    showSettingPopup(btn, mouseType, &VXPopUpFunction::show_scrollWheelSettingView);
}

void VXMainController::restoreDefaultBtnChick()
{
    QPointer<VXMainController> self(this);
    VXPopUpFunction::show_restoreDefaultView(
        this, nullptr,
        [self](const QVariant &) {
            if (!self)
                return;
            VXMainMapping::restoreDefaults();
            self->actionKeyChanged();
        },
        [self](bool flag) {
            if (self)
                self->forbidBtnEffect(flag);
        });
}

void VXMainController::driverBtnChick()
{
    QPointer<VXMainController> self(this);
    auto statusblock = [self](bool flag) {
        if (self)
            self->forbidBtnEffect(flag);
    };
    VXPopUpFunction::show_matchCodeView(this, statusblock);
}

void VXMainController::connectDeviceBtnChick()
{
    VXWorkspace *workspace = VXScreenServices::of(this).workspace;
    if (!workspace || !workspace->openBluetoothSettings())
        VXPopUpFunction::show_resultView(this, false, VXText::noBluetoothSettingsToolWasFound());
}
