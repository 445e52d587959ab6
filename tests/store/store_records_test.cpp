// New records, their defaults and the dictionary form of a mapping.
#include "model/VXActionKeys.h"
#include "store/VXConfigAllModel.h"
#include "store/VXMouseStoreModel.h"
#include "store/StoreFixture.h"

#include <gtest/gtest.h>

// Checks the records first as plain objects outside any store, for their defaults and for the map
// that toDic builds, and then one setting saved through the fixture's store. The plain tests turn
// on the difference between null and empty: some fields start null, others start as empty text,
// and toDic leaves the null ones out. The setting goes through the static update and getIsOpen,
// and the stored objects are counted at the end.
TEST(StoreRecords, NewRecordsHoldTheirDefaults)
{
    VXMouseKeyModel key;
    EXPECT_TRUE(key.keyName().isNull());
    EXPECT_EQ(key.actionKey(), "kActionNoneKey");
    EXPECT_EQ(key.chickActionKey(), "kMouseChickLeftKey");
    // A null QString also counts as empty, so isEmpty alone would not tell the two apart.
    for (const QString &path : {key.openUrlAdd(), key.openFilePath(), key.openFolderPath()}) {
        EXPECT_FALSE(path.isNull());
        EXPECT_TRUE(path.isEmpty());
    }
    EXPECT_TRUE(key.scrollWheelUpActionKey().isNull());
    EXPECT_TRUE(key.scrollWheelDownActionKey().isNull());
    // A key made directly has no parts; makeEntry is what attaches them.
    EXPECT_EQ(key.screenShot(), nullptr);
    EXPECT_EQ(key.combination(), nullptr);

    VXScreenShotModel shot;
    EXPECT_EQ(shot.shotMode(), "kScreenCaptureFullKey");
    EXPECT_EQ(shot.saveMode(), "kScreenCaptureSaveFileKey");
    VXKeyBoardCombinationModel combo;
    EXPECT_EQ(combo.keyCode(), 0);
    EXPECT_EQ(combo.flags(), 0);
    VXConfigAllModel config;
    EXPECT_TRUE(config.primaryKey().isNull());
    EXPECT_FALSE(config.isOpen());
    VXMouseStoreModel mapping;
    EXPECT_TRUE(mapping.localizedName().isNull());
    EXPECT_EQ(mapping.keys().size(), 0);
}

TEST(StoreRecords, DictionaryFormLeavesOutNullFields)
{
    VXMouseStoreModel mapping;
    mapping.setAppName("kAppNameAllKey");
    QVariantMap dic = mapping.toDic();
    EXPECT_EQ(dic.value("appName").toString(), "kAppNameAllKey");
    EXPECT_FALSE(dic.contains("localizedName"));
    EXPECT_FALSE(dic.contains("fullPath"));
    // A list without entries is not a null field, so it stays in the map as an empty list.
    ASSERT_TRUE(dic.contains("keys"));
    EXPECT_EQ(dic.value("keys").typeId(), QMetaType::QVariantList);
    EXPECT_TRUE(dic.value("keys").toList().isEmpty());

    mapping.setLocalizedName("");
    // makeEntry attaches a screenshot and a combination, so combination() can be used at once. The
    // second key below is made without it and has neither.
    auto key = VXMouseKeyModel::makeEntry("VXMouseTypeMiddle");
    key->combination()->setKeyCode(33);
    key->combination()->setFlags(1048576);
    mapping.keys().append(key);
    auto bare = std::make_shared<VXMouseKeyModel>();
    bare->setKeyName("VXMouseTypeSideUp");
    bare->setScrollWheelUpActionKey("kActionSoundKey");
    mapping.keys().append(bare);

    // The map is a value and does not follow later changes to the record, so it has to be built
    // again.
    dic = mapping.toDic();
    EXPECT_EQ(dic.value("localizedName").toString(), "");
    const QVariantList keys = dic.value("keys").toList();
    ASSERT_EQ(keys.size(), 2);
    // The list keeps the order of the appends, so index 0 is the middle button.
    const QVariantMap first = keys[0].toMap();
    EXPECT_EQ(first.value("keyName").toString(), "VXMouseTypeMiddle");
    EXPECT_EQ(first.value("actionKey").toString(), "kActionNoneKey");
    EXPECT_EQ(first.value("openUrlAdd").toString(), "");
    EXPECT_FALSE(first.contains("scrollWheelUpActionKey"));
    EXPECT_FALSE(first.contains("scrollWheelDownActionKey"));
    EXPECT_EQ(first.value("screenShot").toMap().value("shotMode").toString(), "kScreenCaptureFullKey");
    EXPECT_EQ(first.value("combination").toMap().value("keyCode").toLongLong(), 33);
    EXPECT_EQ(first.value("combination").toMap().value("flags").toLongLong(), 1048576);
    const QVariantMap second = keys[1].toMap();
    EXPECT_FALSE(second.contains("screenShot"));
    EXPECT_FALSE(second.contains("combination"));
    // The two scroll fields are judged one by one: the set one appears, the null one does not.
    EXPECT_EQ(second.value("scrollWheelUpActionKey").toString(), "kActionSoundKey");
    EXPECT_FALSE(second.contains("scrollWheelDownActionKey"));
}

using StoreConfigAll = StoreTest;

TEST_F(StoreConfigAll, UpdateCreatesTheSettingAndGetReadsIt)
{
    EXPECT_FALSE(VXConfigAllModel::getIsOpen());
    VXConfigAllModel::update(true);
    EXPECT_TRUE(VXConfigAllModel::getIsOpen());
    // After reopening, the answer has to come from the file and not from an object still in
    // memory.
    reopen();
    EXPECT_TRUE(VXConfigAllModel::getIsOpen());
    VXConfigAllModel::update(false);
    EXPECT_FALSE(VXConfigAllModel::getIsOpen());
    const auto all = store().objects<VXConfigAllModel>();
    // Two updates leave one object, so the second changed the record that the first had made.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front()->primaryKey(), "VXConfigAllModel");
}
