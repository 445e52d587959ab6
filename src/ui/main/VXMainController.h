#pragma once
// The main screen: the mouse picture with spots on its controls, an indicator per control
// naming its function, the strip of buttons (restore defaults, pair, connect devices) and the
// image buttons (about, sync, account). It decides which popup to show and reacts to their
// callbacks; the popups are shown inside this view.
#include "ui/kit/popup/VXPopUpManager.h"

#include <QPointer>
#include <QWidget>

class VXHalfRoundButton;
class VXImageButton;
class VXImageView;
class VXIndicateView;
class VXMouseButton;
class VXNormalAnimation;

class VXMouseKeyModel;

class VXMainController : public QWidget
{
    Q_OBJECT
public:
    // The view's services come from the nearest ancestor that has a set (VXScreenServices), so
    // a test attaches its own to the parent before making the controller.
    explicit VXMainController(QWidget *parent = nullptr);
    ~VXMainController() override;

    // Seconds between loading and the first filling of the indicators.
    static constexpr double kIndicatorDelay = 0.35;

    void showWeclomeView();
    void showNoConnectView();
    void showRelaunchSettingView();
    void setupIndicateView();
    void setupBtn();
    void displayLoginBtn();
    void displayLogoutBtn();
    void actionKeyChanged();
    void forbidBtnEffect(bool forbid);

    // Button handlers.
    void loginBtnChick();
    void syncBtnChick();
    void aboutBtnChick();
    void showLoginView();
    void middleBtnChick(VXMouseButton *sender);
    void sideUpChick(VXMouseButton *sender);
    void sideDownChick(VXMouseButton *sender);
    void middleScrollWheel(VXMouseButton *sender);
    void sideScrollWheelChick(VXMouseButton *sender);
    void showMouseSettingViewWithBtn(VXMouseButton *btn, quint16 mouseType);
    void showScrollWheelSettingViewWithBtn(VXMouseButton *btn, quint16 mouseType);
    void restoreDefaultBtnChick();
    void driverBtnChick();
    void connectDeviceBtnChick();

    // What the sync menu's upload and download run.
    void uploadScheme();
    void downloadScheme();

    // The status callback of a settings popup opened from that button for that control type.
    VXPopUpManager::StatusBlock settingStatusBlock(VXMouseButton *btn, quint16 mouseType);
    // The button and the wheel popups take the same arguments; only the entry point differs.
    using SettingPopupEntry = VXPopUpManager::Ptr (*)(QWidget *, const std::shared_ptr<VXMouseKeyModel> &, quint16,
                                                      VXPopUpManager::StatusBlock,
                                                      std::function<void(const QVariant &)>);
    void showSettingPopup(VXMouseButton *btn, quint16 mouseType, SettingPopupEntry show);
    // The about popup's status callback: effects, the about button's look, the picture's fade.
    void aboutStatusChanged(bool shown);

    bool isUploading() const { return m_isUploading; }

    QPointer<VXIndicateView> mswIndicateView;
    QPointer<VXIndicateView> middleIndicateView;
    QPointer<VXIndicateView> sideDownIndicateView;
    QPointer<VXIndicateView> sideUpIndicateView;
    QPointer<VXIndicateView> sswIndicateView;
    QPointer<VXHalfRoundButton> restoreDefaultBtn;
    QPointer<VXHalfRoundButton> driverBtn;
    QPointer<VXHalfRoundButton> connectDeviceBtn;
    QPointer<VXImageButton> aboutBtn;
    QPointer<VXImageButton> syncBtn;
    QPointer<VXImageButton> loginBtn;
    QPointer<VXMouseButton> middleBtn;
    QPointer<VXMouseButton> sideUpBtn;
    QPointer<VXMouseButton> sideDownBtn;
    // The wheels have spots of their own, which open the scroll wheel settings.
    QPointer<VXMouseButton> middleScrollWheelBtn;
    QPointer<VXMouseButton> sideScrollWheelBtn;
    QPointer<VXImageView> bgImageV;
    // Widths of the strip's first button and of the image buttons.
    qreal aboutBtnW = 0;
    qreal syncBtnW = 0;
    qreal loginBtnW = 0;
    qreal restoreDefaultBtnW = 0;

Q_SIGNALS:
    // A settings popup was asked for (button or wheel settings, by control type).
    void settingsPopupRequested(quint16 mouseType);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void viewDidLoad();
    void buildViews();
    void layoutViews();
    VXIndicateView *indicatorForUsage(quint16 usage) const;
    VXMouseButton *buttonForUsage(quint16 usage) const;

    bool m_isUploading = false;
    QPointer<VXNormalAnimation> m_pictureFade;
};
