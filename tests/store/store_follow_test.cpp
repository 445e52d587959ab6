// Changes that another process makes to the mapping database reach this one: read in place on
// request, announced by the watched file without asking, and never lost under a write.
#include "store/StoreFixture.h"
#include "support/TestSupport.h"

#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStoreFollower.h"

#include <QSignalSpy>

namespace {

// Plays two processes against one database: store() is this side, and otherProcess() gives a
// second store that commits from elsewhere. A lookup here comes first, so that there are entries
// for the other side to find and objects whose refresh can be seen. Changes then arrive in three
// ways: by asking check(), by beginning a write, or through the started shared follower, which is
// waited for with vxtest::waitUntil. A QSignalSpy counts changedElsewhere, so a missing report and
// a doubled one both fail.
class TestFollower : public VXStoreFollower
{
public:
    // The public constructor gives a test its own follower beside the shared() one, driven by
    // check() alone.
    TestFollower() = default;
};

class StoreFollowTest : public StoreTest
{
protected:
    // The entry of a control as the other process sees it.
    static std::shared_ptr<VXMouseKeyModel> entryIn(VXObjectStore &other, const char *keyName)
    {
        // Key names repeat from one mapping to the next, so taking the first match is right only
        // while the all-applications mapping is the only one, as it is in these tests.
        auto found = other.objects<VXMouseKeyModel>(VXPredicate::equal(QStringLiteral("keyName"), QString::fromLatin1(keyName)));
        return found.empty() ? nullptr : found.front();
    }
    static void setAction(VXObjectStore &other, const char *keyName, const char *action)
    {
        auto entry = entryIn(other, keyName);
        // Stops before the lambda would use a null entry. The assertion leaves this helper only;
        // the calling test goes on.
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(other.write([&] { entry->setActionKey(QString::fromLatin1(action)); }));
    }
};

TEST_F(StoreFollowTest, AnotherProcessesCommitIsReadInPlaceAndReportedOnce)
{
    TestFollower follower;
    QSignalSpy changed(&follower, &VXStoreFollower::changedElsewhere);
    auto middle = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel();
    EXPECT_FALSE(follower.check()) << "nothing changed yet";

    auto other = otherProcess();
    setAction(*other, "VXMouseTypeMiddle", kActionShowDesktop);
    auto otherSide = entryIn(*other, "VXMouseTypeSideUp");
    // Action and key code go into one transaction. With setAction above, that makes two commits
    // before the next check.
    ASSERT_TRUE(other->write([&] {
        otherSide->setActionKey(QString::fromLatin1(kActionKeyBoardCombination));
        otherSide->combination()->setKeyCode(12);
    }));

    EXPECT_TRUE(follower.check());
    // Both commits are covered by one reload, hence one signal.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(middle->actionKey(), kActionShowDesktop) << "the object held before the change shows the new value";
    EXPECT_EQ(VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->sideUpModel()->combination()->keyCode(), 12);
    EXPECT_FALSE(follower.check()) << "one change, one report";

    // This process's own writes are not news to it.
    ASSERT_TRUE(store().write([&] { middle->setActionKey(QString::fromLatin1(kActionLaunchpad)); }));
    EXPECT_FALSE(follower.check());
    EXPECT_EQ(changed.count(), 1);
    // ...but they are to the other one.
    EXPECT_TRUE(other->reloadIfChangedElsewhere());
    EXPECT_EQ(entryIn(*other, "VXMouseTypeMiddle")->actionKey(), kActionLaunchpad);
}

TEST_F(StoreFollowTest, RecordsDeletedElsewhereAreGoneAndMadeAgainOnTheNextLookup)
{
    TestFollower follower;
    auto middle = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel();
    ASSERT_TRUE(store().write([&] { middle->setActionKey(QString::fromLatin1(kActionShowDesktop)); }));

    auto other = otherProcess();
    ASSERT_TRUE(other->write([&] {
        // Parts and keys are reached through their record, so the record is deleted last.
        for (const auto &record : other->objects<VXMouseStoreModel>()) {
            for (const auto &key : record->keys().objects()) {
                other->deleteObject(key->screenShot());
                other->deleteObject(key->combination());
                other->deleteObject(key);
            }
            other->deleteObject(record);
        }
    }));

    EXPECT_TRUE(follower.check());
    // This has to come before mouseForApp, which would make the record again.
    EXPECT_FALSE(VXMouseStoreMgr::checkAppConfigIsExist(kAppNameAllKey));
    auto fresh = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    EXPECT_EQ(fresh->mouseStoreModel()->keys().objects().size(), 5u);
    // The default action shows that the record is a new one; the old one had been set to
    // kActionShowDesktop.
    EXPECT_EQ(fresh->middleModel()->actionKey(), kActionNoneKey);
}

TEST_F(StoreFollowTest, AWriteBegunAfterAnotherProcessesCommitKeepsThatCommit)
{
    TestFollower follower;
    auto mgr = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    auto middle = mgr->middleModel();
    auto side = mgr->sideUpModel();

    auto other = otherProcess();
    setAction(*other, "VXMouseTypeMiddle", kActionShowDesktop);
    // Written before anything here looked: the write catches up first.
    ASSERT_TRUE(store().write([&] { side->setActionKey(QString::fromLatin1(kActionBack)); }));
    // No check() has run yet, so the new value can only have come in with the write.
    EXPECT_EQ(middle->actionKey(), kActionShowDesktop);
    EXPECT_TRUE(follower.check()) << "the reload of the write is still reported";

    // The other side reads the file back: had this side written from its old state, the action set
    // for the middle button would be lost.
    ASSERT_TRUE(other->reloadIfChangedElsewhere());
    EXPECT_EQ(entryIn(*other, "VXMouseTypeMiddle")->actionKey(), kActionShowDesktop);
    EXPECT_EQ(entryIn(*other, "VXMouseTypeSideUp")->actionKey(), kActionBack);
}

TEST_F(StoreFollowTest, TheWatchedFileAnnouncesCommitsWithoutBeingAsked)
{
    // Makes the entries that setAction looks for.
    VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    VXStoreFollower *follower = VXStoreFollower::shared();
    follower->start();
    EXPECT_FALSE(follower->isPolling()) << "an idle process is not woken by a timer";
    QSignalSpy changed(follower, &VXStoreFollower::changedElsewhere);

    auto other = otherProcess();
    setAction(*other, "VXMouseTypeSideDown", kActionForward);
    ASSERT_TRUE(vxtest::waitUntil([&] { return changed.count() == 1; }, 1000));
    EXPECT_EQ(VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->sideDownModel()->actionKey(), kActionForward);

    // A second commit shows that the file is still watched after the first announcement.
    setAction(*other, "VXMouseTypeSideDown", kActionBack);
    ASSERT_TRUE(vxtest::waitUntil([&] { return changed.count() == 2; }, 1000));
    // Gives a late duplicate time to arrive before the final count.
    vxtest::spin(100);
    EXPECT_EQ(changed.count(), 2) << "one announcement per commit";
}

TEST_F(StoreFollowTest, OurOwnCommitOnItsWayIsNotWaitedForButLookedAtOnceDone)
{
    auto middle = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel();
    VXStoreFollower *follower = VXStoreFollower::shared();
    follower->start();
    QSignalSpy changed(follower, &VXStoreFollower::changedElsewhere);

    // An open reader keeps the background commit from finishing. Without the lock the commit could
    // be over before check() is called, and the test would show nothing.
    ReadLock reader(store().configuration().filePath);
    ASSERT_TRUE(reader.held());
    bool committed = false;
    store().writeInBackground([&] { middle->setOpenUrlAdd("typed"); }, [&](bool ok) { committed = ok; });
    // Waiting for the commit would last until the reader lets go (or the store gives up on it).
    EXPECT_FALSE(follower->check());
    // The commit is still pending, which proves that check() returned without waiting for it.
    EXPECT_TRUE(store().hasBackgroundCommit());

    reader.release();
    // Waiting also keeps the captured flag alive until the callback has run.
    ASSERT_TRUE(vxtest::waitUntil([&] { return committed; }, 5000));
    // Another program's change after ours is still announced.
    auto other = otherProcess();
    setAction(*other, "VXMouseTypeSideDown", kActionForward);
    // Exactly one: the background commit of this process is not announced, only the change that
    // follows it.
    ASSERT_TRUE(vxtest::waitUntil([&] { return changed.count() == 1; }, 1000));
    EXPECT_EQ(VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->sideDownModel()->actionKey(), kActionForward);
    // The reload that brought in the other side's change must leave our own committed text in
    // place.
    EXPECT_EQ(middle->openUrlAdd(), "typed");
}

} // namespace
