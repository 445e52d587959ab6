// The application chooser: the main screen with an application selected (the chooser closed),
// its list open, the add popup, and the question of restore defaults, with long and Chinese
// names among the applications.
#include "GalleryPages.h"
#include "GallerySupport.h"

#include "engine/VXMouseListener.h"
#include "model/VXActionKeys.h"
#include "platform/VXDesktopEntries.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"
#include "ui/device/VXDevicePopUps.h"
#include "ui/appchooser/VXAppChooserController.h"
#include "ui/main/VXMainController.h"
#include "ui/main/VXMainView.h"
#include "ui/services/VXAppCatalog.h"
#include "ui/services/VXMappingService.h"
#include "ui/services/VXScreenServices.h"

#include <QFile>
#include <QTemporaryDir>

using namespace gallery;

namespace {

// Matching is set in the constructor, before the main screen is built on this listener, so no
// notice of a missing device covers the chooser.
class MatchedListener : public VXMouseListener
{
public:
    MatchedListener() { setIsMouseMatching(true); }
};

// A few installed applications, with icons drawn here (no theme is assumed).
class GalleryEntries : public VXDesktopEntries
{
public:
    explicit GalleryEntries(const QString &folder)
    {
        // Writes one icon into folder and hands back its path, even when the file could not be
        // opened. The colour goes into the SVG text as it is, so it has to be a valid fill value.
        const auto icon = [&](const char *name, const char *colour) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".svg");
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24'><rect x='2' y='2' "
                                   "width='20' height='20' rx='5' fill='") + colour + "'/><circle cx='12' cy='12' r='5' "
                                   "fill='#ffffff'/></svg>");
            return path;
        };
        // renderAppChooser() passes some of these ids to addApplication(), so a changed id has to
        // be changed there too. The Plain entry has an empty icon path, for a row without an icon
        // file.
        m_entries = {
            {QStringLiteral("org.example.Browser"), QStringLiteral("Example Browser"), QString(), icon("browser", "#00b5cb"), false},
            {QStringLiteral("org.example.Files"), QStringLiteral("Files"), QString(), icon("files", "#237df6"), false},
            {QStringLiteral("org.example.Long"),
             QStringLiteral("Extraordinarily Long Application Name That Never Ends Anywhere Soon Editor"), QString(),
             icon("long", "#f46a56"), false},
            {QStringLiteral("org.example.Viewer"),
             QStringLiteral("超长的中文应用程序名称用于测试省略号显示是否正确而且不会截断字形的图片编辑器"), QString(),
             icon("viewer", "#4034d0"), false},
            {QStringLiteral("org.example.Plain"), QStringLiteral("No Icon Tool"), QString(), QString(), false},
            {QStringLiteral("org.example.Terminal"), QStringLiteral("终端"), QString(), icon("terminal", "#505050"), false},
        };
    }
    QList<VXDesktopEntry> applications() override { return m_entries; }

private:
    QList<VXDesktopEntry> m_entries;
};

} // namespace

// Works on a data home of its own: the store is closed and set up again after XDG_DATA_HOME
// changes, and closed once more before the variable goes back, so the applications added here stay
// out of the user's mappings.
void renderAppChooser()
{
    // Declared first so that the folder is removed last, after the store and the icons in it are
    // done with.
    QTemporaryDir data;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    VXObjectStore::closeDefaultStore();
    VXStore::setupStoreConfiguration();
    VXPopUpFunction::setWelcomeViewDuration(0.05);
    {
        VXScopedBackend<VXDesktopEntries> entries(std::make_shared<GalleryEntries>(data.path()));
        // The listener and the catalog are declared before host and so destroyed after it, because
        // services holds plain pointers to them.
        MatchedListener listener;
        VXAppCatalog catalog;
        QWidget host;
        host.resize(1000, 700);
        host.show();
        VXScreenServices services;
        services.mouseListener = &listener;
        services.appCatalog = &catalog;
        VXScreenServices::attach(&host, services);

        auto *controller = new VXMainController(&host);
        controller->view()->setGeometry(0, 0, 1000, 700);
        controller->view()->show();
        // Waits for the catalog in up to 50 rounds of spin(20), 1000 in all, then goes on even if
        // it has not loaded.
        for (int i = 0; i < 50 && !catalog.isLoaded(); ++i)
            spin(20);
        spin(600);
        save(&host, QStringLiteral("chooser_all"));

        VXAppChooserController *chooser = controller->appChooser();
        // No mapping was set in services above, so the one in use is read back from the view once
        // the controller is built.
        VXMappingService *mapping = VXScreenServices::of(controller->view()).mapping;
        chooser->addApplication(QStringLiteral("org.example.Long"));
        chooser->addApplication(QStringLiteral("org.example.Browser"));
        // This id is not among the GalleryEntries, so the list also gets an application that is
        // not installed.
        mapping->addApplication(QStringLiteral("com.elsewhere.Gone"), QStringLiteral("Gone Tool"));
        chooser->addApplication(QStringLiteral("org.example.Viewer"));
        mapping->setActionKey(controller->entryForCurrent(VXUsageSideUp), QString::fromLatin1(kActionOpenURL));
        // The key was written through the mapping service, so the controller is told before the
        // picture is taken.
        controller->actionKeyChanged();
        spin(600);
        save(&host, QStringLiteral("chooser_selected"));

        auto list = chooser->showList();
        spin(400);
        save(&host, QStringLiteral("chooser_open"));
        if (list)
            list->closeNoAnimation();
        spin(50);

        auto add = chooser->showAdd();
        spin(400);
        save(&host, QStringLiteral("chooser_add"));
        if (add)
            add->closeNoAnimation();
        spin(50);

        // The questions of restore defaults and of removing, with an application selected.
        controller->restoreDefaultBtnChick();
        spin(400);
        save(&host, QStringLiteral("chooser_reset_question"));
        // No handle to the question is kept here, so it is closed through the live managers; left
        // open, it would still cover the host in the next picture.
        for (const auto &mgr : VXPopUpManager::liveManagers())
            mgr->closeNoAnimation();
        spin(50);
        chooser->removeSelected();
        spin(400);
        save(&host, QStringLiteral("chooser_remove_question"));
        for (const auto &mgr : VXPopUpManager::liveManagers())
            mgr->closeNoAnimation();
        spin(50);
        delete controller;
    }
    VXObjectStore::closeDefaultStore();
    VXPopUpFunction::setWelcomeViewDuration(1.0);
    // A null value means the variable was not set, so it is removed again; one that was set but
    // empty is put back as empty.
    if (previous.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previous);
}
