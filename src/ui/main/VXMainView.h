#pragma once
// The main screen's widgets: the mouse picture with spots on its controls, an indicator per
// control naming its function, the strip of buttons (restore defaults, pair, connect devices)
// and the image buttons (about, sync, account). It shows what VXMainController tells it and
// reports clicks as signals; the popups are shown inside it.
//
// Widgets (direct children, by object name): "bgImageV"; the indicators "mswIndicateView",
// "middleIndicateView", "sideDownIndicateView", "sideUpIndicateView", "sswIndicateView"; the
// spots "middleBtn", "sideUpBtn", "sideDownBtn", "middleScrollWheelBtn", "sideScrollWheelBtn";
// the strip "restoreDefaultBtn", "driverBtn", "connectDeviceBtn"; "aboutBtn", "syncBtn",
// "loginBtn"; the application chooser "appChooserBtn" (top left); "connectionLine" under the
// picture; the mapping switch "agentSwitchView" (bottom left).
#include "engine/VXMouseConnection.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class VXAgentSwitchView;
class VXAppChooserButton;
class VXConnectionLine;
class VXHalfRoundButton;
class VXImageButton;
class VXImageView;
class VXIndicateView;
class VXMouseButton;
class VXNormalAnimation;

class VXMainView : public QWidget
{
    Q_OBJECT
public:
    explicit VXMainView(QWidget *parent = nullptr);
    ~VXMainView() override;

    // Line lengths and directions of the indicators for the language.
    void setupIndicateView(bool english);
    // Titles of the strip and of the about and sync buttons.
    void setupBtn(bool english);
    // The widest nickname the account button shows whole.
    static constexpr int kMaxNickNameWidth = 180;
    // The account button: the signed-in nickname, or "Sign in/sign up".
    void displayLoginBtn(const QString &nickName);
    void displayLogoutBtn();
    // The function names of the controls (usage numbers), in the order given.
    void setActionNames(const QList<quint16> &usages, const QStringList &names);
    // No hover or press effects on the buttons while a popup is open.
    void forbidBtnEffect(bool forbid);
    // A settings popup of that control opened or closed: its spot and, among the indicators of
    // its kind (buttons or wheels), its own.
    void markSettingOpen(quint16 mouseType, bool open);
    // The about page opened or closed: the about button's look and the picture's fade.
    void markAboutShown(bool shown);
    void deselectLoginBtn();
    void deselectSyncBtn();
    VXAppChooserButton *appChooserButton() const;
    // How the mouse is connected now.
    void setConnection(VXMouseConnection connection);
    VXAgentSwitchView *agentSwitchView() const;

Q_SIGNALS:
    // A spot on the picture (by control type).
    void controlClicked(quint16 mouseType);
    void restoreDefaultClicked();
    void driverClicked();
    void connectDeviceClicked();
    // The image buttons react when pressed.
    void aboutPressed();
    void syncPressed();
    void loginPressed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildViews();
    void layoutViews();
    VXIndicateView *indicatorForUsage(quint16 usage) const;
    VXMouseButton *buttonForUsage(quint16 usage) const;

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
    QPointer<VXAppChooserButton> appChooserBtn;
    QPointer<VXConnectionLine> connectionLine;
    QPointer<VXAgentSwitchView> agentSwitch;
    // Widths of the strip's first button and of the image buttons.
    qreal aboutBtnW = 0;
    qreal syncBtnW = 0;
    qreal loginBtnW = 0;
    qreal restoreDefaultBtnW = 0;
    QPointer<VXNormalAnimation> m_pictureFade;
};
