// The object store itself: live records, transactions, failures, migration of older files.
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "store/db/VXMigration.h"
#include "store/StoreFixture.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <optional>

using StoreObjects = StoreTest;

TEST_F(StoreObjects, RecordsAreLiveAndChangesAreStoredOnCommit)
{
    auto a = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel();
    auto b = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel();
    // Both lookups give the same object, which is why the change made through a below can be read
    // through b even before the commit.
    ASSERT_EQ(a, b);
    ASSERT_TRUE(store().beginWrite());
    EXPECT_TRUE(store().isInWriteTransaction());
    a->setOpenUrlAdd("https://example.com/ä");
    // A null string is a value of its own: it must come back from the file as null and not as an
    // empty string.
    a->setScrollWheelUpActionKey(QString());
    EXPECT_EQ(b->openUrlAdd(), "https://example.com/ä");
    EXPECT_TRUE(store().commitWrite());
    EXPECT_FALSE(store().isInWriteTransaction());

    reopen();
    auto c = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel();
    EXPECT_EQ(c->openUrlAdd(), "https://example.com/ä");
    EXPECT_TRUE(c->scrollWheelUpActionKey().isNull());
    // The objects of the closed store are invalidated and ignore changes.
    EXPECT_TRUE(a->isInvalidated());
    // On a live record, this call outside a transaction would stop a debug build; on an
    // invalidated one it is ignored, so a late change from an old holder does no harm to the
    // reopened store.
    a->setOpenUrlAdd("lost");
    EXPECT_EQ(c->openUrlAdd(), "https://example.com/ä");
}

TEST_F(StoreObjects, FailedTransactionLeavesNothingHalfDone)
{
    auto mgr = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    auto middle = mgr->middleModel();
    auto duplicate = std::make_shared<VXMouseStoreModel>();
    duplicate->setAppName(kAppNameAllKey);
    auto nameless = std::make_shared<VXMouseKeyModel>();

    // One refused add fails the whole transaction. The two valid changes before it, the new action
    // and the deletion, must be undone along with it, and write() returns false.
    bool committed = store().write([&] {
        middle->setActionKey("SoundUp");
        store().deleteObject(mgr->sideUpModel());
        // appName has to be unique, and the record for all applications already exists.
        EXPECT_FALSE(store().add(duplicate));
        EXPECT_FALSE(store().add(nameless)); // keyName is required
    });
    EXPECT_FALSE(committed);
    EXPECT_EQ(middle->actionKey(), "kActionNoneKey");
    // A refused record never joined the store, so it stays unmanaged; its owner still has an
    // ordinary object.
    EXPECT_FALSE(duplicate->isManaged());
    EXPECT_EQ(mgr->mouseStoreModel()->keys().size(), 5);
    EXPECT_FALSE(mgr->sideUpModel()->isInvalidated());

    // The checks above saw the objects in memory; this repeats them on what the file holds.
    reopen();
    auto reread = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    EXPECT_EQ(reread->middleModel()->actionKey(), "kActionNoneKey");
    EXPECT_EQ(reread->mouseStoreModel()->keys().size(), 5);
}

TEST_F(StoreObjects, CancelledTransactionRestoresDeletedRecords)
{
    auto mgr = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    auto up = mgr->sideUpModel();
    auto added = std::make_shared<VXMouseStoreModel>();
    added->setAppName("Added");
    ASSERT_TRUE(store().beginWrite());
    store().deleteObject(up);
    EXPECT_TRUE(up->isInvalidated());
    // Deleting an entry also takes it out of the list that links to it, at once and before any
    // commit: five become four.
    EXPECT_EQ(mgr->mouseStoreModel()->keys().size(), 4);
    EXPECT_TRUE(store().add(added));
    store().cancelWrite();

    EXPECT_FALSE(up->isInvalidated());
    // The rollback revives the same object and puts no new one in its place, so pointers held
    // across the cancelled transaction work again.
    EXPECT_EQ(mgr->sideUpModel(), up);
    EXPECT_EQ(mgr->mouseStoreModel()->keys().size(), 5);
    EXPECT_FALSE(VXMouseStoreMgr::checkAppConfigIsExist("Added"));
    // The reverse of a restored deletion: this record was accepted and then rolled back, so its
    // object is left invalidated.
    EXPECT_TRUE(added->isInvalidated());
}

TEST_F(StoreObjects, BackgroundCommitLeavesTheLoopTurningWhileItWaitsAndThenReachesTheFile)
{
    auto middle = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel();
    // Another program reading: the commit has to wait for its lock.
    ReadLock reader(store().configuration().filePath);
    // Without the lock the commit could finish at once, and the checks for a waiting commit would
    // prove nothing.
    ASSERT_TRUE(reader.held());

    std::optional<bool> outcome;
    // The block runs before the call returns and its transaction is closed by then, so the new
    // value shows at once. Only the commit is left to the background, and its result arrives later
    // through the second callback.
    store().writeInBackground([&] { middle->setOpenUrlAdd("typed"); }, [&](bool ok) { outcome = ok; });
    EXPECT_EQ(middle->openUrlAdd(), "typed");
    EXPECT_FALSE(store().isInWriteTransaction());
    bool turned = false;
    // Due after 10 ms of the 300 ms wait. It fires only if the event loop keeps turning, which a
    // commit blocking this thread would prevent.
    QTimer::singleShot(10, [&] { turned = true; });
    QTest::qWait(300);
    EXPECT_TRUE(turned);
    EXPECT_FALSE(outcome.has_value()) << "the commit cannot be done while the other program reads";
    EXPECT_TRUE(store().hasBackgroundCommit());

    reader.release();
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 5000);
    EXPECT_TRUE(*outcome);
    EXPECT_FALSE(store().hasBackgroundCommit());
    // Read over a separate connection, because the object in memory showed "typed" long before the
    // commit was done.
    EXPECT_EQ(querySingle(store().configuration().filePath,
                          QStringLiteral("SELECT openUrlAdd FROM VXMouseKeyModel WHERE openUrlAdd = 'typed'")),
              QVariant(QStringLiteral("typed")));
}

TEST_F(StoreObjects, FailedBackgroundCommitShowsTheStoredValuesAgainAndSaysSo)
{
    auto middle = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel();
    ASSERT_TRUE(store().write([&] { middle->setOpenUrlAdd("kept"); }));
    CommitCounter counter;
    ASSERT_TRUE(counter.attached());
    // Set only after "kept" is stored, so that the background commit is the one refused.
    counter.refuse = true;

    std::optional<bool> outcome;
    store().writeInBackground([&] { middle->setOpenUrlAdd("lost"); }, [&](bool ok) { outcome = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 5000);
    EXPECT_FALSE(*outcome);
    // The object already showed "lost" while the commit was pending. After the failure it has to
    // go back to the last stored value, or memory and file would disagree.
    EXPECT_EQ(middle->openUrlAdd(), "kept");
    // The store works on: the next write goes through.
    counter.refuse = false;
    EXPECT_TRUE(store().write([&] { middle->setOpenUrlAdd("next"); }));
    reopen();
    EXPECT_EQ(VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel()->openUrlAdd(), "next");
}

TEST_F(StoreObjects, AWriteOrACloseAfterABackgroundCommitWaitsForIt)
{
    auto middle = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel();
    int heard = 0;
    // The amounts tell the callbacks apart: 1 for a success, 100 for a failure, and 10 for the
    // later commit. A total of 1 means that the first succeeded, was reported once, and that the
    // other was not reported.
    store().writeInBackground([&] { middle->setOpenUrlAdd("first"); }, [&](bool ok) { heard += ok ? 1 : 100; });
    // Without a turn of the loop in between: the next write finishes the commit first.
    EXPECT_TRUE(store().write([&] { middle->setOpenFolderPath("/second"); }));
    EXPECT_EQ(heard, 1);
    store().writeInBackground([&] { middle->setOpenUrlAdd("third"); }, [&](bool) { heard += 10; });
    // Closing with a commit pending finishes that commit, as "third" in the file shows, but drops
    // its callback.
    reopen();
    EXPECT_EQ(heard, 1) << "nobody is told once the store is closed";
    auto reread = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel();
    EXPECT_EQ(reread->openUrlAdd(), "third");
    EXPECT_EQ(reread->openFolderPath(), "/second");
}

TEST_F(StoreObjects, ChangesOutsideAWriteTransactionAreCaughtInDebugBuilds)
{
    // In this style the death test starts the test program afresh instead of continuing in a
    // forked copy, which matters in a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto middle = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel();
    // Only debug builds expect the process to die; with NDEBUG the macro just runs the statement.
    EXPECT_DEBUG_DEATH(middle->setActionKey("SoundUp"), "outside a write transaction");
    EXPECT_DEBUG_DEATH(store().beginWrite(); store().beginWrite(), "do not nest");
    // Unmanaged records are free to change.
    VXMouseKeyModel loose;
    loose.setActionKey("SoundUp");
    EXPECT_EQ(loose.actionKey(), "SoundUp");
}

namespace {
// The mapping record as the first released version stored it: no names or paths yet.
class V1MouseStoreModel : public VXRecord
{
public:
    V1MouseStoreModel() : VXRecord(recordSchema()) {}
    // Uses the same record name as the current class, so the old file has the table that the
    // current schema expects, only without localizedName and fullPath.
    static const VXRecordSchema &recordSchema()
    {
        // Static because the configuration keeps a pointer to the schema, which has to stay valid
        // while a store uses it.
        static const VXRecordSchema schema{
            "VXMouseStoreModel",
            {
                {"appName", VXFieldType::String, true, QVariant()},
                {"keys", VXFieldType::List, false, QVariant(), &VXMouseKeyModel::recordSchema},
            },
            0,
            [] { return std::make_shared<V1MouseStoreModel>(); },
        };
        return schema;
    }
};
} // namespace

TEST_F(StoreObjects, VersionOneFileOpensAtVersionTwo)
{
    VXObjectStore::closeDefaultStore();
    VXStoreConfiguration v1;
    v1.filePath = VXStore::databaseFilePath();
    v1.schemaVersion = 1;
    v1.objectTypes = {&V1MouseStoreModel::recordSchema(), &VXMouseKeyModel::recordSchema(),
                      &VXScreenShotModel::recordSchema(), &VXKeyBoardCombinationModel::recordSchema()};
    {
        // Lives in its own block so that the old store is closed before the current configuration
        // opens the same file.
        auto old = VXObjectStore::open(v1);
        ASSERT_TRUE(old->isPersistent());
        old->write([&] {
            for (const char *name : {"kAppNameAllKey", "Safari"}) {
                auto record = std::make_shared<V1MouseStoreModel>();
                // This class has no named setters, so the field is set by its index in the schema.
                record->setValue(V1MouseStoreModel::recordSchema().fieldIndex("appName"), QString(name));
                auto key = VXMouseKeyModel::makeEntry("VXMouseTypeMiddle");
                key->setActionKey("showDesktop");
                // Index 1 is "keys", the second field of the schema above; reordering the fields
                // would break this call.
                record->appendToList(1, key);
                EXPECT_TRUE(old->add(record));
            }
        });
    }
    EXPECT_EQ(querySingle(VXStore::databaseFilePath(), "PRAGMA user_version").toInt(), 1);

    VXStore::setupStoreConfiguration();
    const auto records = store().objects<VXMouseStoreModel>();
    ASSERT_EQ(records.size(), 2u);
    for (const auto &r : records) {
        // The fields that version one lacked are filled with empty strings, not null, so migrated
        // records look like newly created ones.
        EXPECT_EQ(r->localizedName(), "");
        EXPECT_FALSE(r->localizedName().isNull());
        EXPECT_EQ(r->fullPath(), "");
        ASSERT_EQ(r->keys().size(), 1);
        EXPECT_EQ(r->keys().at(0)->actionKey(), "showDesktop");
        EXPECT_TRUE(r->keys().at(0)->combination());
    }
    EXPECT_EQ(querySingle(VXStore::databaseFilePath(), "PRAGMA user_version").toInt(), 2);
    EXPECT_EQ(VXMouseStoreMgr::mouseForApp("Safari")->middleModel()->actionKey(), "showDesktop");
}

TEST_F(StoreObjects, FailedMigrationKeepsTheFileAndWorksInMemory)
{
    VXObjectStore::closeDefaultStore();
    VXStoreConfiguration v1;
    v1.filePath = VXStore::databaseFilePath();
    v1.schemaVersion = 1;
    // The current record types under the old version number: the columns already match, so only
    // the version makes the next open run the migration.
    v1.objectTypes = {&VXMouseStoreModel::recordSchema(), &VXMouseKeyModel::recordSchema(),
                      &VXScreenShotModel::recordSchema(), &VXKeyBoardCombinationModel::recordSchema()};
    {
        auto old = VXObjectStore::open(v1);
        auto record = std::make_shared<VXMouseStoreModel>();
        record->setAppName("kept");
        old->write([&] { old->add(record); });
    }
    VXStoreConfiguration v2 = v1;
    v2.schemaVersion = 2;
    // The first setValue is valid and the second names an unknown field. The failure thus comes
    // after a change was made, which shows whether that change is undone.
    v2.migrationBlock = [](VXMigration &m, quint64) {
        m.enumerateObjects("VXMouseStoreModel", [](const VXMigrationObject &, VXMigrationObject &n) {
            n.setValue("localizedName", "converted");
            n.setValue("noSuchField", "x");
        });
    };
    auto failed = VXObjectStore::open(v2);
    // A failed migration still returns a store that can be used, but one that is not backed by the
    // file.
    EXPECT_FALSE(failed->isPersistent());
    failed.reset();
    EXPECT_EQ(querySingle(VXStore::databaseFilePath(), "PRAGMA user_version").toInt(), 1);
    // "converted" was not kept: localizedName is still unset, and with the version still at 1, a
    // later open can try the migration again.
    EXPECT_TRUE(querySingle(VXStore::databaseFilePath(), "SELECT localizedName FROM VXMouseStoreModel").isNull());
}
