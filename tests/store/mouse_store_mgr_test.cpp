// The mapping manager against a real database file.
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "store/StoreFixture.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonDocument>

using StoreMgr = StoreTest;

namespace {
// Keeps the order of the record's list, so a comparison with kDefaultNames checks the sequence of
// the entries as well as which ones exist.
QStringList keyNames(const std::shared_ptr<VXMouseStoreModel> &record)
{
    QStringList names;
    for (const auto &k : record->keys().objects())
        names << k->keyName();
    return names;
}
// The entries a new record starts with, in stored order. Positions count: the side scroll wheel is
// at index 4, and a control added later lands at index 5.
const QStringList kDefaultNames{"VXMouseTypeMiddle", "VXMouseTypeSideUp", "VXMouseTypeSideDown",
                                "VXMouseTypeMiddleScrollWheel", "VXMouseTypeSideScrollWheel"};
} // namespace

// SetUp wipes the data folder, so the lookup itself has to make the record here; there is no
// separate create call.
TEST_F(StoreMgr, FirstLookupCreatesTheFolderFileAndAllApplicationsRecord)
{
    auto mgr = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    EXPECT_TRUE(QFileInfo(VXStore::databaseFilePath()).isFile());
    EXPECT_TRUE(store().isPersistent());
    ASSERT_TRUE(mgr->mouseStoreModel());
    EXPECT_EQ(mgr->appName(), "kAppNameAllKey");
    EXPECT_EQ(keyNames(mgr->mouseStoreModel()), kDefaultNames);
    for (const auto &k : mgr->mouseStoreModel()->keys().objects()) {
        EXPECT_TRUE(k->screenShot());
        EXPECT_TRUE(k->combination());
    }

    // A second lookup has to find the first record again. The pointers are equal, and the counts
    // stay at one record and five entries, so nothing was inserted twice.
    auto again = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    EXPECT_EQ(again->mouseStoreModel(), mgr->mouseStoreModel());
    EXPECT_EQ(store().objects<VXMouseStoreModel>().size(), 1u);
    EXPECT_EQ(store().objects<VXMouseKeyModel>().size(), 5u);

    // What was created is on disk, in order, with its links.
    reopen();
    // Looked up anew because closing the store invalidates the records that mgr holds.
    auto reread = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->mouseStoreModel();
    EXPECT_EQ(keyNames(reread), kDefaultNames);
    EXPECT_TRUE(reread->keys().at(4)->combination());
    EXPECT_EQ(store().objects<VXScreenShotModel>().size(), 5u);
}

TEST_F(StoreMgr, NewApplicationStartsAsCopyOfAllApplications)
{
    auto all = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    // These changes come before the first lookup of Safari because the copy is taken when its
    // record is created. The key code 12 sits in a linked record, so it shows that the copy goes
    // deeper than the entry's own fields.
    store().write([&] {
        all->middleModel()->setActionKey(kActionShowDesktop);
        all->sideUpModel()->combination()->setKeyCode(12);
    });
    auto app = VXMouseStoreMgr::mouseForApp("Safari");
    ASSERT_NE(app->mouseStoreModel(), all->mouseStoreModel());
    EXPECT_EQ(app->middleModel()->actionKey(), "showDesktop");
    EXPECT_EQ(app->sideUpModel()->combination()->keyCode(), 12);
    // Equal values but different objects: if the two applications shared an entry, editing one
    // would change the other.
    EXPECT_NE(app->middleModel(), all->middleModel());
    EXPECT_EQ(app->mouseStoreModel()->localizedName(), "");
    // A null QString also compares equal to "", so the line above can't tell the two apart; this
    // one makes sure that an empty string was stored.
    EXPECT_FALSE(app->mouseStoreModel()->localizedName().isNull());

    // An edit of the copy stays in the copy: Safari moves on to Launchpad while the record for all
    // applications keeps showDesktop.
    store().write([&] { app->middleModel()->setActionKey(kActionLaunchpad); });
    EXPECT_EQ(VXMouseStoreMgr::mouseForApp("Safari")->middleModel()->actionKey(), "Launchpad");
    EXPECT_EQ(all->middleModel()->actionKey(), "showDesktop");
    EXPECT_EQ(VXMouseStoreMgr::allObjects().size(), 1u);
    EXPECT_TRUE(VXMouseStoreMgr::checkAppConfigIsExist("Safari"));
    EXPECT_FALSE(VXMouseStoreMgr::checkAppConfigIsExist("Mail"));
}

TEST_F(StoreMgr, NewApplicationWithoutAllApplicationsRecordGetsEmptyNames)
{
    auto app = VXMouseStoreMgr::mouseForApp("Mail");
    EXPECT_EQ(app->mouseStoreModel()->fullPath(), "");
    EXPECT_EQ(app->middleModel()->actionKey(), "kActionNoneKey");
    // The lookup of Mail falls back to built-in defaults and doesn't create the record for all
    // applications on the way.
    EXPECT_FALSE(VXMouseStoreMgr::checkAppConfigIsExist(kAppNameAllKey));
}

TEST_F(StoreMgr, FindAppSetsTheFlagOnlyForNewApplications)
{
    struct Case {
        const char *name;
        bool flagBefore;
        bool flagAfter;
    };
    // The flag pointer may be null when the caller doesn't care. This call also makes "Existing"
    // known before the table is run.
    VXMouseStoreMgr::findApp("Existing", nullptr);
    // The last row starts with true and stays true although the application is known: findApp
    // raises the flag but doesn't clear it, so a caller has to set it to false first.
    const Case cases[] = {
        {"Fresh", false, true},
        {kAppNameAllKey, false, false},
        {"Existing", false, false},
        {"Existing", true, true},
    };
    for (const Case &c : cases) {
        bool flag = c.flagBefore;
        auto mgr = VXMouseStoreMgr::findApp(c.name, &flag);
        EXPECT_EQ(flag, c.flagAfter) << c.name;
        EXPECT_EQ(mgr->mouseStoreModel()->keys().size(), 5) << c.name;
    }
    // "Fresh" and "Existing"; the record for all applications is not counted, and the repeated row
    // added nothing.
    EXPECT_EQ(VXMouseStoreMgr::allObjects().size(), 2u);
}

TEST_F(StoreMgr, GetMouseKeyModelCreatesMissingEntriesOnlyOutsideTransactions)
{
    auto mgr = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    // A missing entry can only be made in a write transaction, and these do not nest. Called
    // inside one, the method therefore returns null and leaves the list alone, so callers in a
    // transaction must check the result.
    store().write([&] { EXPECT_EQ(mgr->getMouseKeyModel(VXUsageRight), nullptr); });
    EXPECT_EQ(mgr->mouseStoreModel()->keys().size(), 5);

    auto right = mgr->getMouseKeyModel(VXUsageRight);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->keyName(), "VXMouseTypeRight");
    EXPECT_EQ(right->actionKey(), "kActionNoneKey");
    EXPECT_TRUE(right->screenShot());
    EXPECT_EQ(mgr->mouseStoreModel()->keys().size(), 6);
    // The new entry goes to the end, so the indexes of the five default entries don't shift.
    // Asking again returns the same entry and adds no second one.
    EXPECT_EQ(mgr->mouseStoreModel()->keys().at(5), right);
    EXPECT_EQ(mgr->getMouseKeyModel(VXUsageRight), right);

    // Existing entries are found inside a transaction too.
    store().write([&] { EXPECT_EQ(mgr->getMouseKeyModel(VXUsageSideUp), mgr->sideUpModel()); });

    // No control has this number: nothing is made.
    EXPECT_EQ(mgr->getMouseKeyModel(7), nullptr);
    EXPECT_EQ(mgr->mouseStoreModel()->keys().size(), 6);

    // The test opened no transaction for the new entry, so finding six after the reopen shows that
    // getMouseKeyModel committed it itself.
    reopen();
    EXPECT_EQ(VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->mouseStoreModel()->keys().size(), 6);
}

TEST_F(StoreMgr, SyncAppliesControlDictionariesLeniently)
{
    auto mgr = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    // Gives the side-down entry values that the dictionary leaves out or has in the wrong type, to
    // see them cleared. The middle entry isn't named in the dictionary at all and should keep its
    // value.
    store().write([&] {
        mgr->sideDownModel()->setOpenUrlAdd("https://example.com");
        mgr->sideDownModel()->combination()->setKeyCode(5);
        mgr->sideDownModel()->combination()->setFlags(9);
        mgr->sideDownModel()->setScrollWheelDownActionKey("SoundDown");
        mgr->middleModel()->setActionKey("SoundUp");
    });
    const QByteArray json = R"({
      "appName": "ignored", "localizedName": 12, "fullPath": "/Applications/X.app",
      "keys": [
        {"keyName": "VXMouseTypeSideDown", "chickActionKey": "kMouseChickRightKey",
         "combination": "not a dictionary", "screenShot": {"shotMode": "kScreenCaptureAreaKey"}},
        {"keyName": "VXMouseTypeSideUp", "actionKey": "OpenURL", "combination": {"keyCode": 7.9, "flags": "x"}},
        {"keyName": "VXMouseTypeSideUp", "actionKey": "OpenFile"},
        {"keyName": "VXMouseTypeRight", "actionKey": "Back"},
        {"keyName": 3, "actionKey": "Back"},
        "not a dictionary"
      ]})";
    // Called outside a transaction: the sync opens and commits its own, as the reopen further down
    // confirms.
    mgr->syncWithMouseDic(QJsonDocument::fromJson(json).object());

    auto record = mgr->mouseStoreModel();
    // The name in the dictionary is ignored. Records are looked up by appName, so a sync must not
    // move one to another application.
    EXPECT_EQ(record->appName(), "kAppNameAllKey");
    // The number 12 is no string, so the field ends up empty and does not become "12".
    EXPECT_EQ(record->localizedName(), "");
    EXPECT_EQ(record->fullPath(), "/Applications/X.app");
    auto down = mgr->sideDownModel();
    // An entry named in the dictionary is replaced, not merged: its absent actionKey and
    // openUrlAdd become empty strings, even though the URL was set before.
    EXPECT_EQ(down->actionKey(), "");
    EXPECT_FALSE(down->actionKey().isNull());
    EXPECT_EQ(down->chickActionKey(), "kMouseChickRightKey");
    EXPECT_EQ(down->openUrlAdd(), "");
    // A missing wheel key empties a set one; one never set stays unset (as the dictionary had it).
    EXPECT_EQ(down->scrollWheelDownActionKey(), "");
    EXPECT_FALSE(down->scrollWheelDownActionKey().isNull());
    EXPECT_TRUE(down->scrollWheelUpActionKey().isNull());
    // A combination that is not a dictionary counts as an empty one, so the earlier key code 5 and
    // flags 9 both go back to 0.
    EXPECT_EQ(down->combination()->keyCode(), 0);
    EXPECT_EQ(down->combination()->flags(), 0);
    EXPECT_EQ(down->screenShot()->shotMode(), "kScreenCaptureAreaKey");
    EXPECT_EQ(down->screenShot()->saveMode(), "");
    // The later of two dictionaries for one control wins.
    EXPECT_EQ(mgr->sideUpModel()->actionKey(), "OpenFile");
    // The first side-up dictionary brought a key code, but the second has no combination. Since
    // each one replaces the entry, nothing of the first is left.
    EXPECT_EQ(mgr->sideUpModel()->combination()->keyCode(), 0);
    EXPECT_EQ(mgr->middleModel()->actionKey(), "SoundUp");
    // VXMouseTypeRight has no entry in this record, and a sync doesn't create one. The item with a
    // numeric keyName and the plain string are passed over too, without stopping the rest.
    EXPECT_EQ(record->keys().size(), 5);

    reopen();
    auto reread = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    EXPECT_EQ(reread->sideUpModel()->actionKey(), "OpenFile");
    EXPECT_EQ(reread->sideDownModel()->screenShot()->shotMode(), "kScreenCaptureAreaKey");
}

TEST_F(StoreMgr, SyncWithoutKeysOnlySetsTheNames)
{
    auto mgr = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    store().write([&] { mgr->middleModel()->setActionKey("SoundUp"); });
    const QVariantMap before = mgr->mouseStoreModel()->toDic();
    // With "keys" of the wrong type, the entries are left as they are and not emptied. The missing
    // fullPath is still written, as an empty string.
    mgr->syncWithMouseDic(QVariantMap{{"localizedName", "All"}, {"keys", "not an array"}});
    QVariantMap after = mgr->mouseStoreModel()->toDic();
    EXPECT_EQ(after.value("localizedName").toString(), "All");
    EXPECT_EQ(after.value("fullPath").toString(), "");
    EXPECT_EQ(after.value("keys"), before.value("keys"));
}

TEST_F(StoreMgr, DictionaryFormRoundTripsThroughSync)
{
    auto all = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    store().write([&] {
        auto wheel = all->sideScrollWheelModel();
        wheel->setActionKey(kActionSoundKey);
        wheel->setScrollWheelUpActionKey(kActionSoundUp);
        wheel->setScrollWheelDownActionKey(kActionSoundDown);
        all->sideUpModel()->setActionKey(kActionKeyBoardCombination);
        // This is 2^47 - 1: too large for 32 bits, yet below 2^53, so a JSON number held as a
        // double still carries it exactly.
        all->sideUpModel()->combination()->setKeyCode(0x7fffffffffffLL);
        all->sideUpModel()->combination()->setFlags(1 << 20);
        all->middleModel()->screenShot()->setSaveMode(kScreenCaptureSaveShearPlateKey);
    });
    const QVariantMap dic = all->mouseStoreModel()->toDic();
    // Through JSON, as the scheme exchange carries it.
    const QJsonObject json = QJsonObject::fromVariantMap(dic);
    auto other = VXMouseStoreMgr::findApp("Other", nullptr);
    other->syncWithMouseDic(QJsonDocument::fromJson(QJsonDocument(json).toJson()).object());
    QVariantMap copied = other->mouseStoreModel()->toDic();
    // The sync leaves appName alone, so the copy still says "Other"; it is set to the original's
    // name to let the rest be compared as a whole.
    copied["appName"] = "kAppNameAllKey";
    // Never-set wheel keys stay unset in the copy, as they are in the original.
    QVariantMap expected = dic;
    // The copy should end with both names empty, whatever form the original's dictionary has them
    // in.
    expected["localizedName"] = "";
    expected["fullPath"] = "";
    // Compared as JSON objects, so that a number's integer or floating type in the variant maps
    // makes no difference.
    EXPECT_EQ(QJsonObject::fromVariantMap(copied), QJsonObject::fromVariantMap(expected));
}

TEST_F(StoreMgr, DeleteOperationsRemoveEverythingTheRecordsOwn)
{
    auto all = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    auto app = VXMouseStoreMgr::mouseForApp("Safari");
    // Added after Safari was copied, so Safari has five entries and this record six: eleven in
    // all, and six once Safari is gone.
    all->getMouseKeyModel(VXUsageRight);
    auto held = all->middleModel();

    app->deleteObj();
    EXPECT_FALSE(VXMouseStoreMgr::checkAppConfigIsExist("Safari"));
    // Screenshots and combinations are records of their own, one of each per entry. Equal counts
    // of six show that deleting the application left no orphans behind.
    EXPECT_EQ(store().objects<VXMouseKeyModel>().size(), 6u);
    EXPECT_EQ(store().objects<VXScreenShotModel>().size(), 6u);
    EXPECT_EQ(store().objects<VXKeyBoardCombinationModel>().size(), 6u);

    // Unlike allObjects, this includes the record for all applications. The entry held from before
    // stays a valid pointer but reports itself invalidated.
    VXMouseStoreMgr::deleteAllObjs();
    EXPECT_TRUE(held->isInvalidated());
    reopen();
    EXPECT_TRUE(store().objects<VXMouseStoreModel>().empty());
    EXPECT_TRUE(store().objects<VXMouseKeyModel>().empty());
    EXPECT_TRUE(store().objects<VXScreenShotModel>().empty());
    EXPECT_TRUE(store().objects<VXKeyBoardCombinationModel>().empty());
    // Reads the tables over a separate connection. The table of list links has no record type, so
    // leftover links would not show up in the object counts above.
    for (const char *table : {"VXMouseStoreModel_keys", "VXMouseKeyModel", "VXScreenShotModel"})
        EXPECT_EQ(querySingle(VXStore::databaseFilePath(), QString("SELECT count(*) FROM %1").arg(table)).toInt(), 0)
            << table;

    // The next lookup starts again from the defaults (restore defaults).
    auto fresh = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    EXPECT_EQ(keyNames(fresh->mouseStoreModel()), kDefaultNames);
    EXPECT_EQ(fresh->middleModel()->actionKey(), "kActionNoneKey");
}

TEST_F(StoreMgr, AllObjectsLeavesOutTheAllApplicationsRecord)
{
    VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    EXPECT_TRUE(VXMouseStoreMgr::allObjects().empty());
    // Created as B, then A, and returned in that order: the list follows creation and is not
    // sorted by name.
    VXMouseStoreMgr::sycnForApp("B");
    VXMouseStoreMgr::sycnForApp("A");
    const auto others = VXMouseStoreMgr::allObjects();
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[0]->appName(), "B");
    EXPECT_EQ(others[1]->appName(), "A");
}

TEST_F(StoreMgr, InstallingTheConfigurationAgainKeepsHeldRecordsLive)
{
    auto middle = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel();
    // Unlike reopen(), this doesn't close the store first. Installing the configuration again must
    // then keep the open store, or every record held elsewhere would be invalidated.
    VXStore::setupStoreConfiguration();
    EXPECT_FALSE(middle->isInvalidated());
    EXPECT_EQ(VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel(), middle);
}
