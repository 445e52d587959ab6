// The wheel settings popup over a real store, driven with real pointer events.
#include "SettingsFixture.h"

#include "ui/settings/VXScrollWheelSettingView.h"
#include "ui/settings/VXSettingsPopUpFunction.h"
#include "util/VXTexts.h"

#include <QLabel>

using namespace settingstest;

namespace {

// Every test calls show() first: until then view is null, and optionView() and topViewActionName()
// have nothing to search in.
class WheelSettingViewTest : public SettingsTest
{
protected:
    VXScrollWheelSettingView *show(quint16 type)
    {
        // Each change the popup reports adds one to changes, and the report must carry no payload,
        // hence the check for an invalid QVariant.
        popup = VXPopUpFunction::show_scrollWheelSettingView(&host, entry(type), type, nullptr,
                                                              [this](const QVariant &msg) {
                                                                  ++changes;
                                                                  EXPECT_FALSE(msg.isValid());
                                                              });
        // The view is looked up among the children of host, so a popup from an earlier show() must
        // be gone from host by now, or the search could return the old view.
        view = host.findChild<VXScrollWheelSettingView *>();
        return view;
    }

    VXTableView *optionView() const { return part<VXTableView>(view, "optionView"); }
    QLabel *topViewActionName() const { return part<QLabel>(view, "topViewActionName"); }

    VXPopUpManager::Ptr popup;
    VXScrollWheelSettingView *view = nullptr;
    int changes = 0;
};

TEST_F(WheelSettingViewTest, EachRowStoresItsKeysInOneTransaction)
{
    const auto e = entry(VXUsageSideScrollWheel);
    ASSERT_TRUE(show(VXUsageSideScrollWheel));
    // A fresh wheel: the first row, direction keys not set until a row is chosen.
    EXPECT_EQ(selectedKeys(optionView()), QStringList{kActionNoneKey});
    // A null string means that no direction key was ever written. Comparing with "" would not show
    // this, because QString treats null and empty as equal.
    EXPECT_TRUE(e->scrollWheelUpActionKey().isNull());
    EXPECT_TRUE(e->scrollWheelDownActionKey().isNull());
    EXPECT_EQ(optionView()->numberOfRows(), 5);

    // The order matters. The None row is selected at the start and a click on the selected row
    // sends nothing, so None comes last, when another row is selected. Each step also differs from
    // the one before it, so each click is a real change.
    const struct {
        const char *key, *up, *down;
        QString title;
    } steps[] = {
        {kActionSoundKey, kActionSoundUp, kActionSoundDown, VXText::volumeControl()},
        // After a key with its own direction keys, both are replaced.
        {kActionAppNavKey, kActionNoneKey, kActionNoneKey, VXText::navigateBetweenApps()},
        {kActionDesktopKey, kActionNextSpaceKey, kActionPreviousSpaceKey, VXText::switchBetweenDesktops()},
        {kActionBrightenssKey, kActionBrightenssUp, kActionBrightenssDown, VXText::brightnessControl()},
        {kActionNoneKey, kActionNoneKey, kActionNoneKey, QStringLiteral("None")},
    };
    int expectedChanges = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(s.key);
        // A new counter for each pass starts from zero. One commit for a click that stores three
        // keys shows that they are written together, so a reader of the store can't meet a new
        // action with old direction keys.
        CommitCounter commits;
        ASSERT_TRUE(commits.attached());
        clickRow(optionView(), rowOfKey(optionView(), s.key));
        EXPECT_EQ(commits.commits, 1);
        EXPECT_EQ(changes, ++expectedChanges);
        EXPECT_EQ(e->actionKey(), QLatin1String(s.key));
        EXPECT_EQ(e->scrollWheelUpActionKey(), QLatin1String(s.up));
        EXPECT_EQ(e->scrollWheelDownActionKey(), QLatin1String(s.down));
        EXPECT_EQ(selectedKeys(optionView()), QStringList{s.key});
        if (QLatin1String(s.key) != QLatin1String(kActionNoneKey)) {
            EXPECT_EQ(topViewActionName()->text(), s.title);
        }
    }
    // Up to here the values were read from the entry in memory. After reopen() they are fetched
    // through the store again, which shows that the last step was saved. The up key now holds the
    // None key, unlike the null of a fresh wheel.
    reopen();
    const auto stored = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->getMouseKeyModel(VXUsageSideScrollWheel);
    EXPECT_EQ(stored->actionKey(), QLatin1String(kActionNoneKey));
    EXPECT_EQ(stored->scrollWheelUpActionKey(), QLatin1String(kActionNoneKey));
}

TEST_F(WheelSettingViewTest, TheSelectedRowSendsNothing)
{
    const auto e = entry(VXUsageMiddleScrollWheel);
    // Only the action key is set, so the up key is still null. If the click below stored the row
    // again, that key would be filled and the last check would fail.
    change([&] { e->setActionKey(kActionSoundKey); });
    ASSERT_TRUE(show(VXUsageMiddleScrollWheel));
    CommitCounter commits;
    clickRow(optionView(), rowOfKey(optionView(), kActionSoundKey));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(commits.commits, 0);
    EXPECT_TRUE(e->scrollWheelUpActionKey().isNull());
}

TEST_F(WheelSettingViewTest, KeysThatAreNoWheelFunctionSelectNoRow)
{
    const struct {
        const char *stored;
        QString header;
    } cases[] = {
        {kActionShowDesktop, VXText::showDesktop()},
        {"noSuchKey", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        change([&] { entry(VXUsageSideScrollWheel)->setActionKey(QString::fromLatin1(c.stored)); });
        ASSERT_TRUE(show(VXUsageSideScrollWheel));
        EXPECT_TRUE(selectedKeys(optionView()).isEmpty());
        EXPECT_EQ(topViewActionName()->text(), c.header);
        // The old view has to be out of host before the next pass, since show() finds its view by
        // searching there. The popup is closed first, while its view still exists.
        popup->closeNoAnimation();
        view->setParent(nullptr);
        delete view;
    }
}

TEST_F(WheelSettingViewTest, PositionPerWheel)
{
    ASSERT_TRUE(show(VXUsageMiddleScrollWheel));
    EXPECT_EQ(view->pos(), QPoint(420, 170));
    popup->closeNoAnimation();
    view->setParent(nullptr);
    delete view;
    ASSERT_TRUE(show(VXUsageSideScrollWheel));
    EXPECT_EQ(view->pos(), QPoint(404, 254));
    // The whole list fits: every row is inside the popup.
    const QRect list = optionView()->geometry();
    // QRect::bottom() is top + height - 1, so a list that ends exactly at the popup's lower edge
    // still passes.
    EXPECT_LE(list.bottom(), view->height());
    // Five rows of 40 need 200 pixels of viewport; with less, the last row could be reached only
    // by scrolling.
    EXPECT_GE(optionView()->viewport()->height(), 5 * 40);
}

} // namespace
