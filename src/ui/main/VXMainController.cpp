/*
 * Sets up the main screen and keeps its indicators, connection line and account buttons in step
 * with the services behind them. The constructor makes the view and the application chooser, joins
 * the view's signals to the handlers, and then viewDidLoad() starts the welcome note, the first
 * filling and the subscriptions. Changes of the mapping reach the indicators through
 * actionKeyChanged(), which asks entryForCurrent() for each control under the chooser's selection.
 * The view belongs to the parent widget and can go first, so later callbacks check m_view.
 */
#include "ui/main/VXMainController.h"

#include "engine/VXMouseListener.h"
#include "model/VXActionKeys.h"
#include "store/VXStoreFollower.h"
#include "ui/appchooser/VXAppChooserController.h"
#include "ui/main/VXAgentSwitchController.h"
#include "ui/main/VXMainMapping.h"
#include "ui/main/VXMainView.h"
#include "ui/services/VXAccountService.h"
#include "ui/services/VXMappingService.h"
#include "ui/services/VXScreenServices.h"
#include "ui/services/VXViewClasses.h"
#include "util/TKTimerTool.h"
#include "util/VXNotificationCenter.h"
#include "util/VXTexts.h"

VXMainController::VXMainController(QWidget *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("mainController"));
    VXRegisterViewClasses();
    m_view = new VXMainView(parent);
    connect(m_view, &VXMainView::controlClicked, this, [this](quint16 mouseType) {
        // The control type picks the button or the wheel settings; a type not listed is ignored.
        switch (mouseType) {
        case VXUsageMiddle:
            middleBtnChick();
            break;
        case VXUsageSideUp:
            sideUpChick();
            break;
        case VXUsageSideDown:
            sideDownChick();
            break;
        case VXUsageMiddleScrollWheel:
            middleScrollWheel();
            break;
        case VXUsageSideScrollWheel:
            sideScrollWheelChick();
            break;
        default:
            break;
        }
    });
    connect(m_view, &VXMainView::restoreDefaultClicked, this, &VXMainController::restoreDefaultBtnChick);
    connect(m_view, &VXMainView::driverClicked, this, &VXMainController::driverBtnChick);
    connect(m_view, &VXMainView::connectDeviceClicked, this, &VXMainController::connectDeviceBtnChick);
    connect(m_view, &VXMainView::aboutPressed, this, &VXMainController::aboutBtnChick);
    connect(m_view, &VXMainView::syncPressed, this, &VXMainController::syncBtnChick);
    connect(m_view, &VXMainView::loginPressed, this, &VXMainController::loginBtnChick);
    m_chooser = new VXAppChooserController(m_view, m_view->appChooserButton(), this);
    m_chooser->setStatusBlock(forbidWhileShown());
    connect(m_chooser, &VXAppChooserController::selectionChanged, this, &VXMainController::actionKeyChanged);
    // Comes last, because what it starts works on both m_view and m_chooser.
    viewDidLoad();
}

VXMainController::~VXMainController()
{
    // Null, and so harmless to delete, if the parent widget has already destroyed the view.
    delete m_view;
}

void VXMainController::viewDidLoad()
{
    showWeclomeView();
    setupIndicateView();
    setupBtn();
    TKTimerTool::dealyNoCover(this, kIndicatorDelay, [this] { actionKeyChanged(); });
    // The line under the picture follows the mouse's arrivals and removals.
    VXMouseListener *listener = VXScreenServices::of(m_view).mouseListener;
    // The signal tells only of changes after the connect, so the present state is read once by
    // hand.
    m_view->setConnection(listener->connection());
    connect(listener, &VXMouseListener::connectionChanged, this, [this, listener] {
        if (m_view)
            m_view->setConnection(listener->connection());
    });
    m_agentSwitch = new VXAgentSwitchController(m_view->agentSwitchView(), m_view, this);
    // The agent, the command line or another window may change the mapping while this is open.
    connect(VXScreenServices::of(m_view).storeFollower, &VXStoreFollower::changedElsewhere, this,
            &VXMainController::reloadMappings);
    VXNotificationCenter::defaultCenter()->addObserver(this, QString::fromLatin1(VXLogoutNotification), [this] {
        // The stored user data goes first, then the buttons change to the logged-out look.
        if (m_view)
            VXScreenServices::of(m_view).account->cleanUserInfo();
        displayLogoutBtn();
    });
}

void VXMainController::setupIndicateView()
{
    m_view->setupIndicateView(VXIsEnglish());
}

void VXMainController::setupBtn()
{
    m_view->setupBtn(VXIsEnglish());
    VXAccountService *account = VXScreenServices::of(m_view).account;
    if (account->isLogin())
        displayLoginBtn();
    else
        displayLogoutBtn();
    // Just after start the token may still be on its way from the credential store.
    if (!account->isTokenKnown()) {
        // The choice above is made with what is known now; once the token is known the same check
        // runs again and corrects the buttons. The controller may be gone by then, hence the weak
        // pointer.
        QPointer<VXMainController> self(this);
        account->whenTokenKnown([self, account] {
            if (!self)
                return;
            if (account->isLogin())
                self->displayLoginBtn();
            else
                self->displayLogoutBtn();
        });
    }
}

void VXMainController::displayLoginBtn()
{
    if (m_view)
        m_view->displayLoginBtn(VXScreenServices::of(m_view).account->nickName());
}

void VXMainController::displayLogoutBtn()
{
    if (m_view)
        m_view->displayLogoutBtn();
}

void VXMainController::actionKeyChanged()
{
    if (!m_view)
        return;
    // The two lists run in parallel: the name at index i belongs to the usage at index i, so a
    // control without a function still has to add its name.
    const QList<quint16> &usages = VXMainMapping::indicatorUsages();
    QStringList names;
    for (quint16 usage : usages)
        names << VXMainMapping::indicatorName(entryForCurrent(usage));
    m_view->setActionNames(usages, names);
}

VXAgentSwitchController *VXMainController::agentSwitch() const
{
    return m_agentSwitch;
}

VXAppChooserController *VXMainController::appChooser() const
{
    return m_chooser;
}

// Gives the selected application's entry while that application has a mapping, otherwise the
// all-applications entry. The popups edit what this returns, so indicators and popups agree on
// whose mapping is meant.
std::shared_ptr<VXMouseKeyModel> VXMainController::entryForCurrent(quint16 mouseType)
{
    VXMappingService *mapping = VXScreenServices::of(m_view).mapping;
    if (m_chooser && !m_chooser->isAllSelected()) {
        // Never make again a mapping that went away: the chooser falls back to all applications.
        if (mapping->hasMapping(m_chooser->currentApp()))
            return mapping->entryFor(m_chooser->currentApp(), mouseType);
        // Lets the chooser drop the application that went away; this call then goes on to the
        // all-applications entry.
        m_chooser->reload();
    }
    return mapping->entryForAll(mouseType);
}

void VXMainController::reloadMappings()
{
    // The selected application's mapping may be gone; the list of mappings may have grown.
    if (m_chooser)
        m_chooser->reload();
    // After the chooser's reload, because the names are looked up under its selection.
    actionKeyChanged();
}

void VXMainController::forbidBtnEffect(bool forbid)
{
    if (m_view)
        m_view->forbidBtnEffect(forbid);
}

VXPopUpManager::StatusBlock VXMainController::forbidWhileShown()
{
    // The popup holds the callback and may call it late; with the controller gone it does nothing.
    QPointer<VXMainController> self(this);
    return [self](bool flag) {
        if (self)
            self->forbidBtnEffect(flag);
    };
}
