// The main screen (a fresh mapping and one with all five controls customised) and its small
// popups: welcome, device missing, about and the reset confirmation.
#include "GalleryPages.h"
#include "GallerySupport.h"

#include "engine/VXMouseListener.h"
#include "platform/VXAgentSwitch.h"
#include "platform/VXInputAccess.h"
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/VXUserInfoTool.h"
#include "ui/account/VXAccountPopUps.h"
#include "store/db/VXObjectStore.h"
#include "ui/device/VXDevicePopUps.h"
#include "ui/main/VXAgentSwitchController.h"
#include "ui/main/VXInputAccessPanel.h"
#include "ui/main/VXMainController.h"
#include "ui/main/VXMainView.h"
#include "ui/services/VXScreenServices.h"

#include <QTemporaryDir>

using namespace gallery;

namespace {

// A listener that reports the mouse as there, so no device notice covers the screen.
class MatchedListener : public VXMouseListener
{
public:
    MatchedListener() { setIsMouseMatching(true); }
};

// A listener with a device of that transport present ("" for none).
class ConnectedListener : public VXMouseListener
{
public:
    explicit ConnectedListener(const char *transport)
    {
        setIsMouseMatching(true);
        if (*transport)
            deviceMatched(VXHIDDevice{QStringLiteral("gallery"), {{QStringLiteral("Transport"), QString::fromLatin1(transport)}}});
    }
};

// A switch that stays in the state it is given and never finishes a change.
class StillSwitch : public VXAgentSwitch
{
public:
    Status s;
    Status status() const override { return s; }
    void turnOn(Done) override {}
    void turnOff(Done) override {}
};

// Input access that lacks the mouse's node and /dev/uinput.
class MissingAccess : public VXInputAccess
{
public:
    bool checkTrusted(bool) override { return false; }
    VXInputAccessReport report(const QList<VXHIDMatchEntry> &) override
    {
        VXInputAccessReport r;
        r.needsUinput = true;
        r.missing << QStringLiteral("the mouse's event node /dev/input/event5 is not readable (Permission denied)")
                  << QStringLiteral("/dev/uinput is not writable (Permission denied)");
        return r;
    }
};

class GrantedAccess : public VXInputAccess
{
public:
    bool checkTrusted(bool) override { return true; }
    VXInputAccessReport report(const QList<VXHIDMatchEntry> &) override { return {}; }
};

// The main screen with the services given, settled, saved under name; returns the controller
// for more pages (the caller deletes it).
VXMainController *screenWith(QWidget *host, VXScreenServices services, const QString &name)
{
    VXScreenServices::attach(host, services);
    auto *controller = new VXMainController(host);
    controller->view()->setGeometry(0, 0, 1000, 700);
    controller->view()->show();
    spin(900);
    if (!name.isEmpty())
        save(host, name);
    return controller;
}

void renderConnectionAndSwitch(QWidget *host)
{
    StillSwitch agentSwitch;
    MissingAccess access;
    const std::pair<const char *, const char *> connections[] = {
        {"USB", "main_connected_receiver"}, {"Bluetooth", "main_connected_bluetooth"}, {"", "main_not_connected"}};
    for (const auto &[transport, name] : connections) {
        ConnectedListener listener(transport);
        VXScreenServices services;
        services.mouseListener = &listener;
        services.agentSwitch = &agentSwitch;
        services.inputAccess = &access;
        delete screenWith(host, services, QString::fromLatin1(name));
    }

    ConnectedListener listener("USB");
    VXScreenServices services;
    services.mouseListener = &listener;
    services.agentSwitch = &agentSwitch;
    services.inputAccess = &access;
    agentSwitch.s = {true, true, VXAgentSwitch::Way::SystemdUnit};
    VXMainController *controller = screenWith(host, services, QString());
    spin(300); // the access check
    save(host, QStringLiteral("main_switch_waiting_for_access"));
    controller->agentSwitch()->showDetails();
    spin(50);
    save(host, QStringLiteral("main_switch_access_panel"));
    controller->agentSwitch()->panel()->hide();
    agentSwitch.s = {false, false, VXAgentSwitch::Way::Autostart};
    controller->agentSwitch()->refresh();
    save(host, QStringLiteral("main_switch_off"));
    controller->agentSwitch()->turnOn();
    save(host, QStringLiteral("main_switch_turning_on"));
    delete controller;

    // Running with every access: the switch on, and a 64-character nickname on the account button.
    GrantedAccess granted;
    services.inputAccess = &granted;
    agentSwitch.s = {true, true, VXAgentSwitch::Way::Autostart};
    controller = screenWith(host, services, QString());
    spin(300);
    save(host, QStringLiteral("main_switch_on"));
    const QString nick = QStringLiteral("A-very-long-nickname-that-the-service-accepts-") + QString(18, QLatin1Char('x'));
    controller->view()->displayLoginBtn(nick);
    spin(50);
    save(host, QStringLiteral("main_long_nickname"));
    auto about = VXPopUpFunction::show_aboutView(controller->view(), nullptr);
    spin(400);
    save(host, QStringLiteral("popup_about_long_nickname"));
    about->closeNoAnimation();
    spin(50);
    // The account page of that user, with the signed-in address (the gallery's own data home).
    VXUserInfoTool::saveNickName(nick);
    VXUserInfoTool::saveEmail(QStringLiteral("ann.example-with-a-longer-name@example.com"));
    auto page = VXPopUpFunction::show_userInfoView(controller->view(), nullptr);
    spin(500);
    save(host, QStringLiteral("account_page_long_nickname"));
    page->closeNoAnimation();
    VXUserInfoTool::saveNickName(QString());
    VXUserInfoTool::saveEmail(QString());
    spin(50);
    delete controller;
}

void customiseAll()
{
    auto mgr = VXMouseStoreMgr::mouseForApp(QString::fromLatin1(kAppNameAllKey));
    const std::pair<quint16, const char *> keys[] = {
        {VXUsageMiddleScrollWheel, kActionSoundKey},
        {VXUsageMiddle, kActionIlluminationUp}, // one of the longest names
        {VXUsageSideDown, kActionBack},
        {VXUsageSideUp, kActionMouseChick},
        {VXUsageSideScrollWheel, kActionDesktopKey},
    };
    for (const auto &[usage, key] : keys) {
        auto entry = mgr->getMouseKeyModel(usage);
        VXStore::defaultStore().write([&] {
            entry->setActionKey(QString::fromLatin1(key));
            entry->setChickActionKey(QString::fromLatin1(kMouseChickLeftTripleKey));
        });
    }
}

void saveScreen(QWidget *host, MatchedListener &listener, const QString &name)
{
    VXScreenServices services;
    services.mouseListener = &listener;
    VXScreenServices::attach(host, services);
    auto *controller = new VXMainController(host);
    controller->view()->setGeometry(0, 0, 1000, 700);
    controller->view()->show();
    spin(900); // the welcome note, then the indicators' delay and fade
    save(host, name);
    delete controller;
}

} // namespace

void renderMainScreen()
{
    // A mapping database of the gallery's own, never the user's.
    QTemporaryDir data;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    VXObjectStore::closeDefaultStore();
    VXStore::setupStoreConfiguration();
    VXPopUpFunction::setWelcomeViewDuration(0.2);

    MatchedListener listener;
    QWidget host;
    host.resize(1000, 700);
    host.show();
    saveScreen(&host, listener, QStringLiteral("main_fresh"));
    customiseAll();
    saveScreen(&host, listener, QStringLiteral("main_customised"));
    renderConnectionAndSwitch(&host);
    {
        VXScreenServices services;
        services.mouseListener = &listener;
        VXScreenServices::attach(&host, services);
    }

    // The small popups over the screen.
    auto *controller = new VXMainController(&host);
    controller->view()->setGeometry(0, 0, 1000, 700);
    controller->view()->show();
    spin(900);
    auto welcome = VXPopUpFunction::show_weclcomeView(controller->view(), nullptr);
    spin(50);
    save(&host, QStringLiteral("popup_welcome"));
    welcome->closeNoAnimation();
    auto missing = VXPopUpFunction::show_deviceNoConnectView(controller->view(), nullptr, nullptr, nullptr);
    spin(50);
    save(&host, QStringLiteral("popup_device_missing"));
    missing->closeNoAnimation();
    auto about = VXPopUpFunction::show_aboutView(controller->view(), nullptr);
    spin(400);
    save(&host, QStringLiteral("popup_about"));
    about->closeNoAnimation();
    auto reset = VXPopUpFunction::show_restoreDefaultView(controller->view(), nullptr, nullptr, nullptr);
    spin(400);
    save(&host, QStringLiteral("popup_reset"));
    reset->closeNoAnimation();
    spin(50);
    delete controller;

    VXObjectStore::closeDefaultStore();
    VXPopUpFunction::setWelcomeViewDuration(1.0);
    if (previous.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previous);
}
