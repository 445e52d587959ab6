// The main screen with the keyboard alone and as a screen reader names it: Tab goes through the
// controls in reading order, Enter on a spot opens its settings and Escape brings the focus back
// to the spot; each spot is named after its control and its function, in both languages.
#include "ui/MainScreenSupport.h"
#include "ui/UiTestHelpers.h"
#include "fakes/VXMemoryCredentialStore.h"
#include "store/StoreFixture.h"
#include "support/TestSupport.h"

#include "model/VXActionKeys.h"
#include "store/VXMouseKeyWriter.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXUserInfoTool.h"
#include "ui/device/VXDevicePopUps.h"
#include "ui/device/VXWelcomeView.h"
#include "ui/kit/style/VXFocusRing.h"
#include "ui/main/VXMainController.h"
#include "ui/main/VXMainView.h"
#include "ui/main/VXMouseButton.h"
#include "ui/services/VXScreenServices.h"
#include "ui/settings/VXMouseSettingView.h"
#include "util/VXAccessTexts.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace vxmaintest;

// Puts the main screen in a bare host window. SetUp() prepares only the surroundings: a test must
// call load() before part(), because the controller doesn't exist until then.
class MainKeyboardTest : public StoreTest
{
protected:
    QWidget host;
    TestMouseListener listener;
    std::unique_ptr<VXMainController> controller;
    // Optional, so that the in-memory backend goes in after StoreTest::SetUp() and comes out
    // before StoreTest::TearDown(), not at the fixture's construction and destruction.
    std::optional<VXScopedBackend<VXCredentialStore>> credentials;

    void SetUp() override
    {
        StoreTest::SetUp();
        credentials.emplace(std::make_shared<VXMemoryCredentialStore>());
        VXUserInfoTool::load();
        VXPopUpFunction::setWelcomeViewDuration(0.1);
        VXScreenServices services;
        services.mouseListener = &listener;
        VXScreenServices::attach(&host, services);
        vxuitest::showHost(&host);
        // key() and hasFocus() depend on this: Qt reports a focus widget only while a window of
        // the application is active.
        host.activateWindow();
    }
    void TearDown() override
    {
        for (const auto &m : VXPopUpManager::liveManagers())
            m->closeNoAnimation();
        controller.reset();
        credentials.reset();
        StoreTest::TearDown();
    }
    VXMainView *load(const char *lang)
    {
        useLanguage(lang);
        listener.setIsMouseMatching(true);
        controller = std::make_unique<VXMainController>(&host);
        controller->view()->setGeometry(0, 0, 1000, 700);
        controller->view()->show();
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. After a timeout the test is marked failed, but load() still returns the
        // view.
        EXPECT_TRUE(vxtest::waitUntil([&] { return shown<VXWelcomeView>(controller->view()).isEmpty(); }, 2000));
        vxtest::spin(400);
        return controller->view();
    }
    QWidget *part(const char *name) const
    {
        // Direct children only, so a widget of the same name deeper in the view isn't taken; an
        // unknown name gives nullptr.
        return controller->view()->findChild<QWidget *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }
    static void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The key goes to whatever has the focus now, so a run of calls follows the focus from
        // control to control. A failed assertion leaves key() only, not the calling test.
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(k), mods);
        QCoreApplication::processEvents();
    }
};

TEST_F(MainKeyboardTest, TabGoesInReadingOrderAndASpotsSettingsGiveTheFocusBackOnEscape)
{
    load("en");
    part("appChooserBtn")->setFocus(Qt::TabFocusReason);
    QStringList order;
    // Starts on appChooserBtn and takes 13 steps, one for each expected name. The last is
    // appChooserBtn again, which shows that the chain closes with no extra stop.
    for (int i = 0; i < 13; ++i) {
        key(Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    // The mapping switch sits at the left of the bottom row (its access link shows only while
    // input access is missing).
    const QStringList expected{"aboutBtn",    "syncBtn",           "loginBtn",  "middleScrollWheelBtn",
                               "middleBtn",   "sideScrollWheelBtn", "sideUpBtn", "sideDownBtn", "agentSwitch",
                               "restoreDefaultBtn", "driverBtn",    "connectDeviceBtn", "appChooserBtn"};
    EXPECT_EQ(order, expected);

    // Back to the lower side button; Enter opens its settings on the current function's row.
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Backtab, Qt::ShiftModifier);
    // Five steps back from appChooserBtn: connectDeviceBtn, driverBtn, restoreDefaultBtn,
    // agentSwitch, sideDownBtn.
    QWidget *spot = part("sideDownBtn");
    ASSERT_TRUE(spot->hasFocus());
    EXPECT_EQ(VXFocusRing::shown()->control(), spot);
    key(Qt::Key_Return);
    ASSERT_TRUE(vxtest::waitUntil([&] { return !shown<VXMouseSettingView>(controller->view()).isEmpty(); }, 2000));
    vxtest::spin(300);
    VXMouseSettingView *settings = shown<VXMouseSettingView>(controller->view()).value(0);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(QApplication::focusWidget(), settings->initialFocus());
    key(Qt::Key_Escape);
    EXPECT_TRUE(vxtest::waitUntil([&] { return shown<VXMouseSettingView>(controller->view()).isEmpty(); }, 2000));
    EXPECT_TRUE(spot->hasFocus());
}

TEST_F(MainKeyboardTest, SpotsAreNamedAfterTheirControlAndFunctionInBothLanguages)
{
    for (const char *lang : {"en", "cn"}) {
        SCOPED_TRACE(lang);
        // The assignment in load() builds the new controller before it destroys the old one.
        // Dropping the old one first keeps two screens from sharing the host; on the first pass
        // this does nothing.
        controller.reset();
        VXMainView *view = load(lang);
        auto *upper = view->findChild<VXMouseButton *>(QStringLiteral("sideUpBtn"));
        ASSERT_NE(upper, nullptr);
        // Only the beginning is checked, as the test hasn't chosen a function yet. English
        // separates with a colon and a space, Chinese with one full-width colon and no space.
        EXPECT_TRUE(upper->accessibleName().startsWith(VXText::controlName(VXUsageSideUp) +
                                                       QString::fromUtf8(qstrcmp(lang, "en") == 0 ? ": " : "：")))
            << upper->accessibleName().toStdString();
        auto entry = VXMouseStoreMgr::mouseForApp(QString::fromLatin1(kAppNameAllKey))->getMouseKeyModel(VXUsageSideUp);
        VXMouseKeyWriter::setActionKey(entry, QString::fromLatin1(kActionOpenFolder));
        controller->actionKeyChanged();
        vxtest::spin(100);
        EXPECT_EQ(upper->accessibleName(), VXText::controlSpotName(VXUsageSideUp, VXText::openFolders()));
        // The store lives through both passes. Left on the folder action, the second pass would
        // start with the expected function and could no longer prove that a change reaches the
        // name.
        VXMouseKeyWriter::setActionKey(entry, QString::fromLatin1(kActionBack));
        controller->actionKeyChanged();
    }
}

} // namespace
