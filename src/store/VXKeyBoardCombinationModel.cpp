/*
 * Describes the shortcut record to the store: two integer fields, both 0 until set, named from the
 * shared control field table so that the record and the control's dictionary agree.
 */
#include "store/VXKeyBoardCombinationModel.h"

#include "store/VXControlFields.h"

VXKeyBoardCombinationModel::VXKeyBoardCombinationModel() : VXRecord(recordSchema()) {}

const VXRecordSchema &VXKeyBoardCombinationModel::recordSchema()
{
    // The -1 stands where VXConfigAllModel names its primary key field; this record has none.
    static const VXRecordSchema schema{
        QStringLiteral("VXKeyBoardCombinationModel"),
        {
            {VXControlFieldName(kControlCombinationFields, KeyCodeField), VXFieldType::Int, true,
             QVariant::fromValue<qlonglong>(0)},
            {VXControlFieldName(kControlCombinationFields, FlagsField), VXFieldType::Int, true,
             QVariant::fromValue<qlonglong>(0)},
        },
        -1,
        [] { return std::make_shared<VXKeyBoardCombinationModel>(); },
    };
    return schema;
}
