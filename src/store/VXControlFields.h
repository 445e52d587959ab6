#pragma once
// The one description of a control entry's fields: the name each has in the store, in the
// control's dictionary (the copy of the all-applications mapping) and in the cloud scheme.
// The arrays list them in the order the dictionary and the scheme write them: the texts, then
// the screenshot options and the shortcut as nested objects.
#include "store/VXKeyBoardCombinationModel.h"
#include "store/VXMouseKeyModel.h"
#include "store/VXScreenShotModel.h"

#include <span>

struct VXControlField {
    const char *name;
    int field; // the field of the record type the array belongs to
};

inline constexpr VXControlField kControlTextFields[] = {
    {"keyName", VXMouseKeyModel::KeyNameField},
    {"actionKey", VXMouseKeyModel::ActionKeyField},
    {"chickActionKey", VXMouseKeyModel::ChickActionKeyField},
    {"openUrlAdd", VXMouseKeyModel::OpenUrlAddField},
    {"openFilePath", VXMouseKeyModel::OpenFilePathField},
    {"openFolderPath", VXMouseKeyModel::OpenFolderPathField},
    {"scrollWheelUpActionKey", VXMouseKeyModel::ScrollWheelUpActionKeyField},
    {"scrollWheelDownActionKey", VXMouseKeyModel::ScrollWheelDownActionKeyField},
};

inline constexpr char kControlScreenShotKey[] = "screenShot";
inline constexpr VXControlField kControlScreenShotFields[] = {
    {"shotMode", VXScreenShotModel::ShotModeField},
    {"saveMode", VXScreenShotModel::SaveModeField},
};

inline constexpr char kControlCombinationKey[] = "combination";
inline constexpr VXControlField kControlCombinationFields[] = {
    {"keyCode", VXKeyBoardCombinationModel::KeyCodeField},
    {"flags", VXKeyBoardCombinationModel::FlagsField},
};

// The stored name of a field of one of the arrays (the record schemas take their names here).
inline QString VXControlFieldName(std::span<const VXControlField> fields, int field)
{
    for (const VXControlField &f : fields)
        if (f.field == field)
            return QString::fromLatin1(f.name);
    return QString();
}
