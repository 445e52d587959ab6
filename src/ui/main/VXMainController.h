#pragma once
// What the main screen does: at start the welcome note, then the device notice or the
// settings popup a relaunch left open; the indicators filled from the all-applications
// mapping and refreshed when it changes; which popup each button opens and what their
// callbacks change. It shows VXMainView, made inside the parent it is given, and reaches the
// mapping, the account, the sync, the mouse listener, the workspace and the store follower only
// through the VXScreenServices of that parent, so a test attaches its own set first.
#include "ui/kit/popup/VXPopUpManager.h"
#include "ui/main/VXMainView.h"

#include <QObject>
#include <QPointer>

class VXAgentSwitchController;
class VXAppChooserController;
class VXMouseKeyModel;

class VXMainController : public QObject
{
    Q_OBJECT
public:
    explicit VXMainController(QWidget *parent = nullptr);
    // Takes its view with it.
    ~VXMainController() override;

    // The screen's widget, the host of its popups.
    VXMainView *view() const { return m_view; }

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
    void middleBtnChick();
    void sideUpChick();
    void sideDownChick();
    void middleScrollWheel();
    void sideScrollWheelChick();
    void showMouseSettingViewWithBtn(quint16 mouseType);
    void showScrollWheelSettingViewWithBtn(quint16 mouseType);
    void restoreDefaultBtnChick();
    void driverBtnChick();
    void connectDeviceBtnChick();

    // What the sync menu's upload and download run.
    void uploadScheme();
    void downloadScheme();
    // What the sync menu's export and import run: a file dialog, then the command line's rules.
    void exportToFile();
    void importFromFile();
    // Told when an export or import has ended (tests).
    void setFileDoneHandler(std::function<void(bool ok)> handler) { m_fileDone = std::move(handler); }

    // The status callback of a settings popup opened for that control type.
    VXPopUpManager::StatusBlock settingStatusBlock(quint16 mouseType);
    // The button and the wheel popups take the same arguments; only the entry point differs.
    using SettingPopupEntry = VXPopUpManager::Ptr (*)(QWidget *, const std::shared_ptr<VXMouseKeyModel> &, quint16,
                                                      VXPopUpManager::StatusBlock,
                                                      std::function<void(const QVariant &)>);
    void showSettingPopup(quint16 mouseType, SettingPopupEntry show);
    // The about popup's status callback: effects, the about button's look, the picture's fade.
    void aboutStatusChanged(bool shown);

    bool isUploading() const { return m_isUploading; }
    // The mapping switch at the bottom left.
    VXAgentSwitchController *agentSwitch() const;

    // The application chooser: whose mapping the indicators and popups show and edit.
    VXAppChooserController *appChooser() const;
    // The entry of a control in the mapping the chooser selects.
    std::shared_ptr<VXMouseKeyModel> entryForCurrent(quint16 mouseType);
    // The set of mappings may have changed (another process such as the agent or the command
    // line, a download, restore defaults): the chooser and the indicators read them again.
    void reloadMappings();

Q_SIGNALS:
    // A settings popup was asked for (button or wheel settings, by control type).
    void settingsPopupRequested(quint16 mouseType);

private:
    void viewDidLoad();
    // A status callback that quiets the strip while its popup is open.
    VXPopUpManager::StatusBlock forbidWhileShown();

    void restoreDefaultsOfApplication();

    QPointer<VXMainView> m_view;
    QPointer<VXAppChooserController> m_chooser;
    QPointer<VXAgentSwitchController> m_agentSwitch;
    bool m_isUploading = false;
    // An export or import is on its way.
    bool m_fileBusy = false;
    std::function<void(bool ok)> m_fileDone;
};
