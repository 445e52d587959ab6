// The application chooser of the main screen over a real settings database and real desktop
// entries and icons in a private XDG_DATA_DIRS: listing, search, hidden entries, icons, long and
// CJK names, adding (a copy of the all-applications mapping), editing only the selected
// mapping, removing, restoring defaults and following changes made elsewhere.
#include "ui/MainScreenSupport.h"
#include "ui/UiTestHelpers.h"
#include "store/StoreFixture.h"
#include "support/TestSupport.h"

#include "model/VXActionKeys.h"
#include "platform/VXRunningApps.h"
#include "platform/linux/VXXdgDesktopEntries.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStoreFollower.h"
#include "ui/appchooser/VXAppAddView.h"
#include "ui/appchooser/VXAppChooserButton.h"
#include "ui/appchooser/VXAppChooserController.h"
#include "ui/appchooser/VXAppChooserModel.h"
#include "ui/appchooser/VXAppChooserTexts.h"
#include "ui/appchooser/VXAppIcons.h"
#include "ui/appchooser/VXAppListView.h"
#include "ui/appchooser/VXAppRowList.h"
#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXImageButton.h"
#include "ui/device/VXDevicePopUps.h"
#include "ui/kit/views/VXTitleContentTwoBtnView.h"
#include "ui/main/VXIndicateView.h"
#include "ui/main/VXMainController.h"
#include "ui/main/VXMainView.h"
#include "ui/services/VXAppCatalog.h"
#include "ui/services/VXMappingService.h"
#include "ui/services/VXScreenServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace vxmaintest;

// The record key of the all-applications mapping. It heads the list rows, and currentApp() gives
// it whenever no single application is selected.
const QString kAll = QString::fromLatin1(kAppNameAllKey);
// Its spaces matter to the elision test: a cut can fall just after a word, which leaves a blank
// before the ellipsis.
const QString kLong = QStringLiteral("Extraordinarily Long Application Name That Never Ends Anywhere Soon Editor");
const QString kCjk = QStringLiteral("超长的中文应用程序名称用于测试省略号显示是否正确而且不会截断字形的图片编辑器");

TEST(AppChooserModelTest, CandidatesLeaveMappedOutPutRunningFirstAndMatchSearchLoosely)
{
    // The id fills two of the identity's fields, recordName among them, so the expected lists
    // below can be written as plain ids.
    const auto app = [](const char *id, const QString &name) {
        return VXAppIdentity{QString::fromLatin1(id), name, QString::fromLatin1(id), QString()};
    };
    const QList<VXAppIdentity> installed{app("org.b.Zed", QStringLiteral("zed")),
                                         app("org.a.Browser", QStringLiteral("Browser")),
                                         app("org.c.Cafe", QStringLiteral("Café")),
                                         app("org.d.Mapped", QStringLiteral("Mapped")),
                                         app("org.e.Term", QStringLiteral("Terminal 10")),
                                         app("org.e.Term2", QStringLiteral("Terminal 9"))};
    const QSet<QString> running{QStringLiteral("org.b.Zed")};
    const QSet<QString> mapped{QStringLiteral("org.d.Mapped")};
    struct Case {
        const char *search;
        QStringList expected;
    };
    // "zed" sorts last by name, so its first place in the empty search can only come from the
    // running set. "Terminal 9" comes before "Terminal 10" because 9 is less than 10, where a
    // plain text comparison would put the "1" first. The blanks around "term" must not count as
    // part of the search.
    const Case cases[] = {
        // Running first; then by name, case aside and numbers by value.
        {"", {"org.b.Zed", "org.a.Browser", "org.c.Cafe", "org.e.Term2", "org.e.Term"}},
        {"CAFE", {"org.c.Cafe"}},       // accents and case aside
        {"ｃａｆé", {"org.c.Cafe"}},      // full-width letters
        {"org.a", {"org.a.Browser"}},   // the id too
        {"mapped", {}},                 // a mapping exists already
        {"  term ", {"org.e.Term2", "org.e.Term"}},
    };
    for (const Case &c : cases) {
        QStringList got;
        for (const VXAppIdentity &a : VXAppChooserModel::candidates(installed, running, mapped, QString::fromUtf8(c.search)))
            got << a.recordName;
        // Whole lists are compared, so a wrong order fails just as a wrong match does. The search
        // text is printed to tell the cases apart.
        EXPECT_EQ(got, c.expected) << c.search;
    }
}

TEST(AppChooserModelTest, SelectionFallsBackToAllWhenItsMappingGoes)
{
    VXAppChooserModel model;
    EXPECT_TRUE(model.isAllSelected());
    EXPECT_FALSE(model.select(QStringLiteral("org.x.App"))) << "no mapping: nothing to select";
    // The result tells whether the selection was lost, not whether the mappings changed: a mapping
    // arrives here while all applications stay selected, so it is false. Below, the empty list
    // takes away the selected mapping and the result is true.
    EXPECT_FALSE(model.setMappings({VXAppMapping{QStringLiteral("org.x.App"), QStringLiteral("X"), {}, true}}));
    ASSERT_TRUE(model.select(QStringLiteral("org.x.App")));
    // Two rows from one mapping: the all-applications row is put in front by the model and needs
    // no entry in setMappings().
    const QList<VXAppRowItem> rows = model.listRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].key, kAll);
    EXPECT_TRUE(rows[1].selected);
    EXPECT_TRUE(model.setMappings({}));
    EXPECT_TRUE(model.isAllSelected());
}

// Desktop entries and icons of the test's own.
class AppFixture
{
public:
    // Builds the whole directory tree first and sets the environment last. The test class creates
    // this object before the desktop entry backend, so the backend starts out with these files in
    // place.
    AppFixture()
    {
        const QString share = m_dir.path() + QStringLiteral("/share");
        m_apps = share + QStringLiteral("/applications");
        // QFile does not create directories, so each path has to exist before a file is opened in
        // it.
        QDir().mkpath(m_apps);
        const QString iconDir = share + QStringLiteral("/icons/hicolor/scalable/apps");
        QDir().mkpath(iconDir);
        // The freedesktop.org theme's index, as the hicolor-icon-theme package installs it.
        QFile index(share + QStringLiteral("/icons/hicolor/index.theme"));
        index.open(QIODevice::WriteOnly);
        // An icon theme lookup goes by the directories named in the index, so the svg has to lie
        // in scalable/apps. The range from 1 to 512 lets the 24 pixel requests of the tests match
        // this one directory.
        index.write("[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps\n\n"
                    "[scalable/apps]\nSize=48\nMinSize=1\nMaxSize=512\nType=Scalable\n");
        index.close();
        // The two icons cover both ways an entry can name one: this one by its bare name through
        // the theme, the next by an absolute path outside any theme.
        writeIcon(iconDir + QStringLiteral("/vx-browser.svg"), "#00b5cb");
        writeIcon(m_dir.path() + QStringLiteral("/viewer.svg"), "#f46a56");
        entry("org.example.Browser", "Name=Example Browser\nIcon=vx-browser\nStartupWMClass=ExampleBrowser\n");
        entry("org.example.Viewer", ("Name=" + kCjk.toUtf8() + "\nIcon=" + m_dir.path().toUtf8() + "/viewer.svg\n"));
        entry("org.example.Long", ("Name=" + kLong.toUtf8() + "\n"));
        // Contains "Tool" like the two entries below, which must stay out of the list. A search
        // for "tool" therefore also shows whether they were really left out.
        entry("org.example.NoIcon", "Name=No Icon Tool\n");
        entry("org.example.Hidden", "Name=Hidden Tool\nHidden=true\n");
        entry("org.example.Helper", "Name=Helper Tool\nNoDisplay=true\n");
        qputenv("XDG_DATA_DIRS", share.toUtf8());
        // Comes after the variable is set, since each test has a different temporary directory and
        // icons must be looked up in the current one.
        VXAppIcons::clear();
    }
    // The file name without ".desktop" is the application's id, which the tests use as the record
    // name of its mapping. The body holds complete lines, each ending in a newline; the group
    // header and type are put in front here. The file is flushed and closed when f goes out of
    // scope.
    void entry(const char *id, const QByteArray &body)
    {
        QFile f(m_apps + QLatin1Char('/') + QLatin1String(id) + QStringLiteral(".desktop"));
        f.open(QIODevice::WriteOnly);
        f.write("[Desktop Entry]\nType=Application\n" + body);
    }
    static void writeIcon(const QString &path, const char *colour)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // Starting from a QByteArray makes the + a concatenation of bytes; two string literals
        // could not be added. The rectangle fills the whole icon, so its pixmap differs clearly
        // from the placeholder.
        f.write(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24'><rect width='24' height='24' "
                           "fill='") + colour + "'/></svg>");
    }

private:
    // Deletes the directory with everything in it when the fixture goes, so the fixture has to
    // outlive whatever still reads the entries or icons.
    QTemporaryDir m_dir;
    QString m_apps;
};

// Holds the main screen's surroundings; the screen itself is built by load(), so that a test can
// first put its mappings into the store. Members are destroyed in reverse order, so the controller
// at the end goes before the catalog, backends, files and host that it works with.
class AppChooserTest : public StoreTest
{
protected:
    QWidget host;
    TestMouseListener listener;
    // Optional, like the two backends below, so that they are created in SetUp() after the store
    // is ready and in a fixed order: files first, then their reader.
    std::optional<AppFixture> fixture;
    std::optional<VXScopedBackend<VXDesktopEntries>> entries;
    std::optional<VXScopedBackend<VXRunningApps>> running;
    VXAppCatalog catalog;
    std::unique_ptr<VXMainController> controller;

    void SetUp() override
    {
        // The store has to be ready first, because everything after it may lead to mappings being
        // read.
        StoreTest::SetUp();
        // The expected texts in the tests are the English ones.
        useLanguage("en");
        fixture.emplace();
        entries.emplace(std::make_shared<VXXdgDesktopEntries>());
        // No backend for running applications, so what happens to run on the computer cannot move
        // an entry to the front of the add list.
        running.emplace(nullptr);
        VXPopUpFunction::setWelcomeViewDuration(0.05);
        VXScreenServices services;
        // The services carry pointers to members of this class, which therefore have to outlive
        // the host's use of them. They are attached before any controller is built on the host.
        services.mouseListener = &listener;
        services.appCatalog = &catalog;
        VXScreenServices::attach(&host, services);
        vxuitest::showHost(&host);
    }
    void TearDown() override
    {
        // The controller goes while the store is still there, since its views show records of that
        // store.
        controller.reset();
        StoreTest::TearDown();
    }

    // Call it after preparing the store and settings, as the controller is built here. It can be
    // called again in the same test once the controller has been reset. It returns void because
    // ASSERT_TRUE can only be used in such functions.
    void load()
    {
        listener.setIsMouseMatching(true);
        controller = std::make_unique<VXMainController>(&host);
        controller->view()->setGeometry(0, 0, 1000, 700);
        controller->view()->show();
        // The catalog is filled in the background. Until it is loaded, an application's name and
        // icon cannot be taken from its desktop entry.
        ASSERT_TRUE(vxtest::waitUntil([&] { return catalog.isLoaded(); }, 5000));
        vxtest::spin(400);
    }
    VXAppChooserButton *chooser() const
    {
        return controller->view()->findChild<VXAppChooserButton *>(QStringLiteral("appChooserBtn"));
    }
    VXAppChooserController *chooserController() const { return controller->appChooser(); }
    QString sideUpName() const
    {
        return controller->view()->findChild<VXIndicateView *>(QStringLiteral("sideUpIndicateView"))->actionNameLabel()->text();
    }
    // Opens the list with a real click and waits for exactly one visible list view. A function
    // with a result cannot use ASSERT, so a failure is recorded with EXPECT and null is returned;
    // callers check the pointer before using it.
    VXAppListView *openList()
    {
        vxuitest::click(chooser());
        EXPECT_TRUE(vxtest::waitUntil([&] { return shown<VXAppListView>(controller->view()).size() == 1; }, 2000));
        vxtest::spin(300);
        const auto lists = shown<VXAppListView>(controller->view());
        return lists.isEmpty() ? nullptr : lists.first();
    }
    // Takes the user's way: the list first, then its add button. Null means that one of the two
    // did not open.
    VXAppAddView *openAdd()
    {
        VXAppListView *list = openList();
        if (!list)
            return nullptr;
        vxuitest::click(list->addAppBtn);
        EXPECT_TRUE(vxtest::waitUntil([&] { return shown<VXAppAddView>(controller->view()).size() == 1; }, 2000));
        vxtest::spin(300);
        const auto adds = shown<VXAppAddView>(controller->view());
        return adds.isEmpty() ? nullptr : adds.first();
    }
    static QStringList titles(const QList<VXAppRowItem> &rows)
    {
        QStringList t;
        for (const VXAppRowItem &r : rows)
            t << r.title;
        return t;
    }
    // Writes straight to the store, past the controller and its views, so a loaded screen is not
    // told. The change has to be inside write(), like any change to a stored record.
    static void setSideUp(const QString &app, const char *key)
    {
        auto entry = VXMouseStoreMgr::mouseForApp(app)->getMouseKeyModel(VXUsageSideUp);
        VXStore::defaultStore().write([&] { entry->setActionKey(QString::fromLatin1(key)); });
    }
    // Reads the stored value rather than what the screen shows. Asking for an application without
    // a mapping is not a pure read, since mouseForApp() makes one; check that it exists first.
    static QString sideUpKey(const QString &app)
    {
        return VXMouseStoreMgr::mouseForApp(app)->getMouseKeyModel(VXUsageSideUp)->actionKey();
    }
    void waitUntilClosed()
    {
        // Until the covers have gone too: a closing popup's cover still takes clicks.
        EXPECT_TRUE(vxtest::waitUntil([&] { return controller->view()->findChildren<VXPopUpContentView *>().isEmpty(); },
                                      3000));
        vxtest::spin(100);
    }
};

TEST_F(AppChooserTest, AddPopupListsVisibleEntriesSearchesAndChoosesWithTheKeyboard)
{
    // Differs from the default, kActionNoneKey, so that a copied mapping can be told from a
    // freshly made one.
    setSideUp(kAll, kActionShowDesktop);
    load();
    EXPECT_EQ(chooser()->text(), QStringLiteral("All applications"));
    EXPECT_TRUE(chooser()->isAll());

    VXAppAddView *add = openAdd();
    ASSERT_TRUE(add);
    // Hidden and NoDisplay entries are left out; sorted by name.
    QStringList names;
    for (const VXAppIdentity &a : add->shown())
        names << a.displayName;
    // Four of the fixture's six entries remain. The Chinese name sorts after the Latin ones.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Example Browser"), kLong, QStringLiteral("No Icon Tool"), kCjk}));
    EXPECT_TRUE(add->appSearchField->hasFocus());
    // An entry without an icon, or with one that is missing, gets the placeholder.
    EXPECT_TRUE(VXAppIcons::exists(QStringLiteral("vx-browser")));
    EXPECT_FALSE(VXAppIcons::exists(QString()));
    // Pixmaps cannot be compared directly, so their images are. Equality proves the fallback for
    // an empty name, and the next check proves that a real icon is not the placeholder.
    EXPECT_EQ(VXAppIcons::pixmap(QString(), 24, 1).toImage(), VXAppIcons::placeholder(24, 1).toImage());
    EXPECT_NE(VXAppIcons::pixmap(QStringLiteral("vx-browser"), 24, 1).toImage(), VXAppIcons::placeholder(24, 1).toImage());

    // Typing filters; Down then Return chooses the second match.
    QTest::keyClicks(add->appSearchField, QStringLiteral("tool"));
    // Only "No Icon Tool" may match; "Hidden Tool" and "Helper Tool" would make it three.
    ASSERT_EQ(add->shown().size(), 1);
    QTest::keyClicks(add->appSearchField, QString());
    add->appSearchField->clear();
    QTest::keyClicks(add->appSearchField, QStringLiteral("o"));
    // One letter is enough for several matches: the ids are searched too, and each begins with
    // "org".
    ASSERT_GE(add->shown().size(), 2);
    // Read before Return is pressed, because choosing closes the popup that holds the list.
    const QString second = add->shown().at(1).recordName;
    // The keys go to the search field, which keeps the focus while the list follows. The first
    // match is current after typing, so one Down reaches the second.
    QTest::keyClick(add->appSearchField, Qt::Key_Down);
    QTest::keyClick(add->appSearchField, Qt::Key_Return);
    waitUntilClosed();

    // The new mapping is a copy of the all-applications one, and selected.
    EXPECT_EQ(chooserController()->currentApp(), second);
    EXPECT_TRUE(VXMouseStoreMgr::checkAppConfigIsExist(second));
    EXPECT_EQ(sideUpKey(second), QString::fromLatin1(kActionShowDesktop));
    EXPECT_FALSE(chooser()->isAll());
}

TEST_F(AppChooserTest, EditingTheSelectedApplicationChangesOnlyItsMapping)
{
    setSideUp(kAll, kActionShowDesktop);
    load();
    // Adds without the popups; the new mapping also becomes the selected one, which the button
    // text below confirms.
    ASSERT_TRUE(chooserController()->addApplication(QStringLiteral("org.example.Browser")));
    EXPECT_EQ(chooser()->text(), QStringLiteral("Example Browser"));
    // A name that fits is shown whole: the button is as wide as its exact (fractional) width.
    EXPECT_EQ(chooser()->shownTitle(), chooser()->text());
    // Compared with the fractional width, because rounding down would already cut the name: a text
    // 103.4 pixels wide needs 104, not 103.
    EXPECT_GE(chooser()->width() - VXAppChooserButton::kFrameWidth,
              QFontMetricsF(chooser()->font()).horizontalAdvance(chooser()->text()));
    EXPECT_EQ(VXMouseStoreMgr::mouseForApp(QStringLiteral("org.example.Browser"))->mouseStoreModel()->localizedName(),
              QStringLiteral("Example Browser"))
        << "kept for computers that lack the application";

    // What the settings popups write goes to the selected mapping.
    auto entry = controller->entryForCurrent(VXUsageSideUp);
    // Uses the same service as the popups, on the entry of the currently selected mapping. The
    // controller is then told, so that it refreshes the indicators.
    VXScreenServices::of(controller->view()).mapping->setActionKey(entry, QString::fromLatin1(kActionOpenURL));
    controller->actionKeyChanged();
    EXPECT_TRUE(vxtest::waitUntil([&] { return sideUpName() == QStringLiteral("Open web pages"); }, 2000));
    // Both mappings held "Show desktop" after the copy. Only one may change, which shows that the
    // copy has entries of its own instead of sharing them.
    EXPECT_EQ(sideUpKey(QStringLiteral("org.example.Browser")), QString::fromLatin1(kActionOpenURL));
    EXPECT_EQ(sideUpKey(kAll), QString::fromLatin1(kActionShowDesktop));

    // Back on all applications the indicators show its mapping.
    VXAppListView *list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(titles(list->appList->items()), (QStringList{QStringLiteral("All applications"), QStringLiteral("Example Browser")}));
    ASSERT_TRUE(list->removeAppBtn->isVisible());
    // Row 0 is all applications. Choosing a row also closes the list.
    vxuitest::click(list->appList->rowFor(0));
    waitUntilClosed();
    EXPECT_TRUE(chooserController()->isAllSelected());
    EXPECT_TRUE(vxtest::waitUntil([&] { return sideUpName() == QStringLiteral("Show desktop"); }, 2000));

    // And with the keyboard: the list opens on the selected row; Down and Return choose the next.
    list = openList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->appList->hasFocus());
    // All applications was chosen just before, so the list has to open on row 0; one Down then
    // reaches the browser in row 1.
    EXPECT_EQ(list->appList->currentIndex(), 0);
    QTest::keyClick(list->appList, Qt::Key_Down);
    QTest::keyClick(list->appList, Qt::Key_Return);
    waitUntilClosed();
    EXPECT_EQ(chooserController()->currentApp(), QStringLiteral("org.example.Browser"));
    EXPECT_TRUE(vxtest::waitUntil([&] { return sideUpName() == QStringLiteral("Open web pages"); }, 2000));
}

TEST_F(AppChooserTest, RemovingAsksThenDeletesTheMappingAndGoesBackToAll)
{
    load();
    ASSERT_TRUE(chooserController()->addApplication(QStringLiteral("org.example.Browser")));
    VXAppListView *list = openList();
    ASSERT_TRUE(list);
    vxuitest::click(list->removeAppBtn);
    // The mapping is not deleted by the first click: a question with two buttons comes up, and its
    // right button confirms.
    ASSERT_TRUE(vxtest::waitUntil([&] { return shown<VXTitleContentTwoBtnView>(controller->view()).size() == 1; }, 2000));
    vxtest::spin(300);
    auto *buttons = visibleButtons(shown<VXTitleContentTwoBtnView>(controller->view()).first());
    ASSERT_TRUE(buttons);
    vxuitest::click(buttons->rightBtn);
    waitUntilClosed();
    EXPECT_FALSE(VXMouseStoreMgr::checkAppConfigIsExist(QStringLiteral("org.example.Browser")));
    EXPECT_TRUE(chooserController()->isAllSelected());
    EXPECT_EQ(chooser()->text(), QStringLiteral("All applications"));
}

// The left button resets only the selected application's mapping and keeps it. The right one
// resets the all-applications mapping and deletes the application's own.
TEST_F(AppChooserTest, RestoreDefaultsAsksWhetherForThisApplicationOrForAll)
{
    setSideUp(kAll, kActionShowDesktop);
    load();
    ASSERT_TRUE(chooserController()->addApplication(QStringLiteral("org.example.Browser")));
    // The two mappings now differ from each other and from the default, so the result shows which
    // of them was reset.
    setSideUp(QStringLiteral("org.example.Browser"), kActionOpenURL);

    struct Case {
        bool thisApplication;
        const char *appKeyAfter;
        const char *allKeyAfter;
        bool appKept;
    };
    // The order matters, as both cases run on the same store. The first leaves the browser at the
    // default and all applications at "Show desktop"; the second starts from there and deletes the
    // browser's mapping, after which select() could no longer succeed.
    const Case cases[] = {{true, kActionNoneKey, kActionShowDesktop, true}, {false, nullptr, kActionNoneKey, false}};
    for (const Case &c : cases) {
        ASSERT_TRUE(chooserController()->select(QStringLiteral("org.example.Browser")));
        QWidget *restore = controller->view()->findChild<QWidget *>(QStringLiteral("restoreDefaultBtn"));
        vxuitest::click(restore);
        ASSERT_TRUE(vxtest::waitUntil([&] { return shown<VXTitleContentTwoBtnView>(controller->view()).size() == 1; }, 2000));
        vxtest::spin(300);
        auto *buttons = visibleButtons(shown<VXTitleContentTwoBtnView>(controller->view()).first());
        ASSERT_TRUE(buttons);
        EXPECT_EQ(buttons->leftBtn->text(), QStringLiteral("This application"));
        vxuitest::click(c.thisApplication ? buttons->leftBtn : buttons->rightBtn);
        waitUntilClosed();
        EXPECT_EQ(VXMouseStoreMgr::checkAppConfigIsExist(QStringLiteral("org.example.Browser")), c.appKept);
        // Skipped for a deleted mapping, because sideUpKey() would create it again and then
        // selected-state checks would run against a changed store.
        if (c.appKept) {
            EXPECT_EQ(sideUpKey(QStringLiteral("org.example.Browser")), QString::fromLatin1(c.appKeyAfter));
        }
        EXPECT_EQ(sideUpKey(kAll), QString::fromLatin1(c.allKeyAfter));
        EXPECT_EQ(chooserController()->isAllSelected(), !c.appKept);
    }
}

// A relaunch is played by writing the two settings and building a new controller. The application
// is selected only if it has a mapping; otherwise the screen opens on all applications.
TEST_F(AppChooserTest, ARelaunchReopensTheSettingsOnTheApplicationsMappingWhileItExists)
{
    // Fetching is enough to create the mapping. The second application in the loop is never
    // fetched, so it has none.
    VXMouseStoreMgr::mouseForApp(QStringLiteral("org.example.Browser"));
    for (const char *app : {"org.example.Browser", "com.elsewhere.Removed"}) {
        QSettings().setValue(QStringLiteral("kRelaunchMouseTypeKey"), 5);
        QSettings().setValue(QStringLiteral("kRelaunchAppNameKey"), QString::fromLatin1(app));
        load();
        EXPECT_EQ(chooserController()->currentApp(),
                  qstrcmp(app, "org.example.Browser") == 0 ? QString::fromLatin1(app) : kAll);
        // Both settings are used up by one start, even when the application could not be selected,
        // so a later normal start is not affected.
        EXPECT_FALSE(QSettings().contains(QStringLiteral("kRelaunchMouseTypeKey")));
        EXPECT_FALSE(QSettings().contains(QStringLiteral("kRelaunchAppNameKey")));
        // Removes the old screen before the next round builds another on the same host.
        controller.reset();
    }
}

TEST_F(AppChooserTest, FollowsChangesElsewhereAndListsMissingApplications)
{
    load();
    ASSERT_TRUE(chooserController()->addApplication(QStringLiteral("org.example.Browser")));
    // Another process (the command line, a download) adds a mapping of an application missing
    // here and removes the selected one.
    {
        // A second store on the same database stands for the other process. The braces end its
        // life before the default store looks for changes.
        auto other = otherProcess();
        auto record = std::make_shared<VXMouseStoreModel>();
        record->setAppName(QStringLiteral("com.elsewhere.Gone"));
        record->setLocalizedName(QStringLiteral("Gone Tool"));
        other->write([&] { other->add(record); });
        const auto browser = other->objects<VXMouseStoreModel>(
            VXPredicate::equal(QStringLiteral("appName"), QStringLiteral("org.example.Browser")));
        // Has to stop the test on failure, since front() below needs an element.
        ASSERT_EQ(browser.size(), 1u);
        other->write([&] { other->deleteObject(browser.front()); });
    }
    // The first check may already see the change; only if it does not is it repeated for up to
    // three seconds. The order of the || keeps a successful check from being followed by another
    // that finds nothing new.
    ASSERT_TRUE(VXStoreFollower::shared()->check() || vxtest::waitUntil([] { return VXStoreFollower::shared()->check(); }, 3000));
    controller->reloadMappings();
    EXPECT_TRUE(chooserController()->isAllSelected());
    const QList<VXAppRowItem> rows = chooserController()->model().listRows();
    // All applications and the newly added mapping; the browser's row went with its record, and
    // the selection fell back.
    ASSERT_EQ(rows.size(), 2);
    // No desktop entry has this id, so the title comes from the name stored in the mapping.
    EXPECT_EQ(rows[1].title, QStringLiteral("Gone Tool"));
    EXPECT_EQ(rows[1].mark, QStringLiteral("Not installed here"));
}

TEST_F(AppChooserTest, LongAndChineseNamesAreElidedWithoutPushingOtherControls)
{
    // The language is set before load(), so the whole screen is built with it.
    for (const char *lang : {"en", "cn"}) {
        useLanguage(lang);
        load();
        for (const char *id : {"org.example.Long", "org.example.Viewer"}) {
            ASSERT_TRUE(chooserController()->addApplication(QString::fromLatin1(id)));
            vxtest::spin(50);
            const QString full = chooser()->text();
            const QString shownTitle = chooser()->shownTitle();
            // U+2026 is the ellipsis; it proves that the name was really cut, without which the
            // checks below would say little.
            ASSERT_TRUE(shownTitle.endsWith(QChar(0x2026))) << shownTitle.toStdString();
            // Whole characters only: what is left is the name's own beginning.
            EXPECT_TRUE(full.startsWith(shownTitle.chopped(1).trimmed())) << shownTitle.toStdString();
            // A QString holds UTF-16, where some characters take two units. A cut between them
            // would leave a high surrogate alone at the end.
            EXPECT_FALSE(shownTitle.chopped(1).back().isHighSurrogate());
            const QRect chooserRect = chooser()->geometry();
            const auto *about = controller->view()->findChild<VXImageButton *>(QStringLiteral("aboutBtn"));
            EXPECT_LT(chooserRect.right(), about->geometry().left()) << lang << " " << id;
            EXPECT_GE(chooserRect.left(), 0);
            // The list's rows cut the same name to their width.
            VXAppListView *list = openList();
            ASSERT_TRUE(list);
            // In the second round the list also holds the mapping of the first, so both names are
            // checked side by side.
            for (VXAppRowButton *row : list->appList->shownRows()) {
                EXPECT_LE(QFontMetrics(row->font()).horizontalAdvance(row->shownTitle()), row->width());
                EXPECT_LE(list->geometry().right(), controller->view()->width());
            }
            // Escape closes the list without choosing a row, so the selection stays as it was.
            QTest::keyClick(list->appList, Qt::Key_Escape);
            waitUntilClosed();
        }
        EXPECT_EQ(VXAppChooserText::allApplications(),
                  QString::fromUtf8(qstrcmp(lang, "en") == 0 ? "All applications" : "所有应用程序"));
        controller.reset();
        // Lets the next language add the same applications anew. The controller is reset first, so
        // no view still shows the deleted records.
        VXMouseStoreMgr::deleteAllObjs();
    }
}

} // namespace
