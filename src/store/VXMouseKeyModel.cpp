#include "store/VXMouseKeyModel.h"

#include "engine/VXActionKeys.h"

VXMouseKeyModel::VXMouseKeyModel() : VXRecord(recordSchema()) {}

const VXRecordSchema &VXMouseKeyModel::recordSchema()
{
    const QString empty = QStringLiteral("");
    static const VXRecordSchema schema{
        QStringLiteral("VXMouseKeyModel"),
        {
            {QStringLiteral("keyName"), VXFieldType::String, true, QVariant()},
            {QStringLiteral("actionKey"), VXFieldType::String, false, QString::fromLatin1(kActionNoneKey)},
            {QStringLiteral("chickActionKey"), VXFieldType::String, false, QString::fromLatin1(kMouseChickLeftKey)},
            {QStringLiteral("openUrlAdd"), VXFieldType::String, false, empty},
            {QStringLiteral("openFilePath"), VXFieldType::String, false, empty},
            {QStringLiteral("openFolderPath"), VXFieldType::String, false, empty},
            {QStringLiteral("screenShot"), VXFieldType::Link, false, QVariant(), &VXScreenShotModel::recordSchema},
            {QStringLiteral("combination"), VXFieldType::Link, false, QVariant(), &VXKeyBoardCombinationModel::recordSchema},
            {QStringLiteral("scrollWheelUpActionKey"), VXFieldType::String, false, QVariant()},
            {QStringLiteral("scrollWheelDownActionKey"), VXFieldType::String, false, QVariant()},
        },
        -1,
        [] { return std::make_shared<VXMouseKeyModel>(); },
    };
    return schema;
}

std::shared_ptr<VXMouseKeyModel> VXMouseKeyModel::makeEntry(const QString &keyName)
{
    auto entry = std::make_shared<VXMouseKeyModel>();
    entry->setKeyName(keyName);
    entry->setScreenShot(std::make_shared<VXScreenShotModel>());
    entry->setCombination(std::make_shared<VXKeyBoardCombinationModel>());
    return entry;
}

namespace {
void putString(QVariantMap &dic, const char *key, const QString &value)
{
    if (!value.isNull())
        dic.insert(QString::fromLatin1(key), value);
}
} // namespace

QVariantMap VXMouseKeyModel::toDic() const
{
    QVariantMap dic;
    putString(dic, "keyName", keyName());
    putString(dic, "actionKey", actionKey());
    putString(dic, "chickActionKey", chickActionKey());
    putString(dic, "openUrlAdd", openUrlAdd());
    putString(dic, "openFilePath", openFilePath());
    putString(dic, "openFolderPath", openFolderPath());
    putString(dic, "scrollWheelUpActionKey", scrollWheelUpActionKey());
    putString(dic, "scrollWheelDownActionKey", scrollWheelDownActionKey());
    if (auto shot = screenShot()) {
        QVariantMap s;
        putString(s, "shotMode", shot->shotMode());
        putString(s, "saveMode", shot->saveMode());
        dic.insert(QStringLiteral("screenShot"), s);
    }
    if (auto combo = combination()) {
        QVariantMap c;
        c.insert(QStringLiteral("keyCode"), QVariant::fromValue<qlonglong>(combo->keyCode()));
        c.insert(QStringLiteral("flags"), QVariant::fromValue<qlonglong>(combo->flags()));
        dic.insert(QStringLiteral("combination"), c);
    }
    return dic;
}
