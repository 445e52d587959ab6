/*
 * Gives typed access to a record whose values are held by the VXRecord base: each accessor passes
 * its Field value down, and the class has no data members of its own. Entries for a control are
 * best made with makeEntry(), which also links the two nested records; a plainly constructed one
 * has neither. toDic() reads the finished entry back through the same Field values.
 */
#pragma once
// The function assigned to one control of the mouse, with its screenshot options and its
// recorded shortcut.
#include "store/VXKeyBoardCombinationModel.h"
#include "store/VXScreenShotModel.h"
#include "store/db/VXRecord.h"

#include <QVariantMap>

class VXMouseKeyModel : public VXRecord
{
public:
    // The values double as positions in the list in recordSchema(), and the control field tables
    // refer to them by name. A new field therefore needs the same place in the enum and in the
    // schema: OpenFolderPathField is 5, the links are 6 and 7, and the scroll texts follow with 8
    // and 9.
    enum Field {
        KeyNameField,
        ActionKeyField,
        ChickActionKeyField,
        OpenUrlAddField,
        OpenFilePathField,
        OpenFolderPathField,
        ScreenShotField,
        CombinationField,
        ScrollWheelUpActionKeyField,
        ScrollWheelDownActionKeyField,
    };
    VXMouseKeyModel();
    static const VXRecordSchema &recordSchema();
    // A new entry for a control: the defaults plus a new screenshot and shortcut record.
    static std::shared_ptr<VXMouseKeyModel> makeEntry(const QString &keyName);

    // Has no default in the schema, so makeEntry() sets it straight away.
    QString keyName() const { return stringValue(KeyNameField); }
    void setKeyName(const QString &v) { setStringValue(KeyNameField, v); }
    // Starts as kActionNoneKey in a new entry.
    QString actionKey() const { return stringValue(ActionKeyField); }
    void setActionKey(const QString &v) { setStringValue(ActionKeyField, v); }
    // Starts as kMouseChickLeftKey in a new entry.
    QString chickActionKey() const { return stringValue(ChickActionKeyField); }
    void setChickActionKey(const QString &v) { setStringValue(ChickActionKeyField, v); }
    QString openUrlAdd() const { return stringValue(OpenUrlAddField); }
    void setOpenUrlAdd(const QString &v) { setStringValue(OpenUrlAddField, v); }
    QString openFilePath() const { return stringValue(OpenFilePathField); }
    void setOpenFilePath(const QString &v) { setStringValue(OpenFilePathField, v); }
    QString openFolderPath() const { return stringValue(OpenFolderPathField); }
    void setOpenFolderPath(const QString &v) { setStringValue(OpenFolderPathField, v); }
    // May be null, as the schema sets no default for a link; check before use, as toDic() does.
    std::shared_ptr<VXScreenShotModel> screenShot() const { return linkAs<VXScreenShotModel>(ScreenShotField); }
    void setScreenShot(const std::shared_ptr<VXScreenShotModel> &v) { setLink(ScreenShotField, v); }
    std::shared_ptr<VXKeyBoardCombinationModel> combination() const
    {
        return linkAs<VXKeyBoardCombinationModel>(CombinationField);
    }
    void setCombination(const std::shared_ptr<VXKeyBoardCombinationModel> &v) { setLink(CombinationField, v); }
    // Both scroll texts have no default, and toDic() leaves them out while they are null.
    QString scrollWheelUpActionKey() const { return stringValue(ScrollWheelUpActionKeyField); }
    void setScrollWheelUpActionKey(const QString &v) { setStringValue(ScrollWheelUpActionKeyField, v); }
    QString scrollWheelDownActionKey() const { return stringValue(ScrollWheelDownActionKeyField); }
    void setScrollWheelDownActionKey(const QString &v) { setStringValue(ScrollWheelDownActionKeyField, v); }

    // The control dictionary of this entry (null fields are left out).
    QVariantMap toDic() const;
};
