/*
 * Defines the stored fields of a control entry, builds new entries and turns an entry into a
 * dictionary. The schema and toDic() take their names from the same tables, so a rename there
 * changes the store and the dictionary together.
 */
#include "store/VXMouseKeyModel.h"

#include "model/VXActionKeys.h"
#include "store/VXControlFields.h"

VXMouseKeyModel::VXMouseKeyModel() : VXRecord(recordSchema()) {}

const VXRecordSchema &VXMouseKeyModel::recordSchema()
{
    const QString empty = QStringLiteral("");
    const auto name = [](Field f) { return VXControlFieldName(kControlTextFields, f); };
    // The fields must stand in the order of the Field enum, with the two links between the texts.
    // The nested schemas are passed as functions, not called here.
    static const VXRecordSchema schema{
        QStringLiteral("VXMouseKeyModel"),
        {
            {name(KeyNameField), VXFieldType::String, true, QVariant()},
            {name(ActionKeyField), VXFieldType::String, false, QString::fromLatin1(kActionNoneKey)},
            {name(ChickActionKeyField), VXFieldType::String, false, QString::fromLatin1(kMouseChickLeftKey)},
            {name(OpenUrlAddField), VXFieldType::String, false, empty},
            {name(OpenFilePathField), VXFieldType::String, false, empty},
            {name(OpenFolderPathField), VXFieldType::String, false, empty},
            {QString::fromLatin1(kControlScreenShotKey), VXFieldType::Link, false, QVariant(), &VXScreenShotModel::recordSchema},
            {QString::fromLatin1(kControlCombinationKey), VXFieldType::Link, false, QVariant(),
             &VXKeyBoardCombinationModel::recordSchema},
            {name(ScrollWheelUpActionKeyField), VXFieldType::String, false, QVariant()},
            {name(ScrollWheelDownActionKeyField), VXFieldType::String, false, QVariant()},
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
    // The schema gives links no default, so without these two records toDic() would leave out both
    // nested objects.
    entry->setScreenShot(std::make_shared<VXScreenShotModel>());
    entry->setCombination(std::make_shared<VXKeyBoardCombinationModel>());
    return entry;
}

namespace {
// The test is for null, not for empty: a text that was set to nothing is still written.
void putString(QVariantMap &dic, const char *key, const QString &value)
{
    if (!value.isNull())
        dic.insert(QString::fromLatin1(key), value);
}
} // namespace

QVariantMap VXMouseKeyModel::toDic() const
{
    QVariantMap dic;
    for (const VXControlField &f : kControlTextFields)
        putString(dic, f.name, stringValue(f.field));
    if (auto shot = screenShot()) {
        QVariantMap s;
        for (const VXControlField &f : kControlScreenShotFields)
            putString(s, f.name, shot->stringValue(f.field));
        // Inserted even when both options are null; the nested object is then empty.
        dic.insert(QString::fromLatin1(kControlScreenShotKey), s);
    }
    if (auto combo = combination()) {
        QVariantMap c;
        // Zeros are written too, so a shortcut that was never recorded still gives both keys, each
        // with its 64-bit number.
        for (const VXControlField &f : kControlCombinationFields)
            c.insert(QString::fromLatin1(f.name), QVariant::fromValue<qlonglong>(combo->intValue(f.field)));
        dic.insert(QString::fromLatin1(kControlCombinationKey), c);
    }
    return dic;
}
