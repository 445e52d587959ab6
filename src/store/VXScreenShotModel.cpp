/*
 * Describes the screenshot options record to the store, with a default for both of its fields.
 */
#include "store/VXScreenShotModel.h"

#include "model/VXActionKeys.h"
#include "store/VXControlFields.h"

VXScreenShotModel::VXScreenShotModel() : VXRecord(recordSchema()) {}

const VXRecordSchema &VXScreenShotModel::recordSchema()
{
    // The field names come from kControlScreenShotFields, the table that syncModelWithDefultModel
    // walks when it reads a control dictionary, so both use the same names. The last value in each
    // row is the field's default.
    static const VXRecordSchema schema{
        QStringLiteral("VXScreenShotModel"),
        {
            {VXControlFieldName(kControlScreenShotFields, ShotModeField), VXFieldType::String, false,
             QString::fromLatin1(kScreenCaptureFullKey)},
            {VXControlFieldName(kControlScreenShotFields, SaveModeField), VXFieldType::String, false,
             QString::fromLatin1(kScreenCaptureSaveFileKey)},
        },
        -1,
        [] { return std::make_shared<VXScreenShotModel>(); },
    };
    return schema;
}
