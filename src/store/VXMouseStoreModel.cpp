/*
 * Describes the mapping record to the store and turns it into a dictionary that
 * VXMouseStoreMgr::syncWithMouseDic can apply to another record.
 */
#include "store/VXMouseStoreModel.h"

VXMouseStoreModel::VXMouseStoreModel() : VXRecord(recordSchema()) {}

const VXRecordSchema &VXMouseStoreModel::recordSchema()
{
    // The rows follow the order of the Field enum, whose values the accessors use: "keys" is row 3
    // counting from 0, and KeysField is 3. A field added to one has to be added at the same place
    // in the other.
    static const VXRecordSchema schema{
        QStringLiteral("VXMouseStoreModel"),
        {
            {QStringLiteral("appName"), VXFieldType::String, true, QVariant()},
            {QStringLiteral("localizedName"), VXFieldType::String, false, QVariant()},
            {QStringLiteral("fullPath"), VXFieldType::String, false, QVariant()},
            {QStringLiteral("keys"), VXFieldType::List, false, QVariant(), &VXMouseKeyModel::recordSchema},
        },
        AppNameField,
        [] { return std::make_shared<VXMouseStoreModel>(); },
    };
    return schema;
}

QVariantMap VXMouseStoreModel::toDic() const
{
    QVariantMap dic;
    // isNull() tells a text never set from an empty one: "" is still written.
    if (!appName().isNull())
        dic.insert(QStringLiteral("appName"), appName());
    if (!localizedName().isNull())
        dic.insert(QStringLiteral("localizedName"), localizedName());
    if (!fullPath().isNull())
        dic.insert(QStringLiteral("fullPath"), fullPath());
    QVariantList keyList;
    for (const auto &key : keys().objects())
        keyList.append(key->toDic());
    dic.insert(QStringLiteral("keys"), keyList);
    return dic;
}
