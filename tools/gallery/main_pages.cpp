// The main screen (a fresh mapping and one with all five controls customised) and its small
// popups: welcome, device missing, about and the reset confirmation.
#include "GalleryPages.h"
#include "GallerySupport.h"

#include "engine/VXMouseListener.h"
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"
#include "ui/device/VXDevicePopUps.h"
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
