#include "store/VXKeyBoardCombinationModel.h"

VXKeyBoardCombinationModel::VXKeyBoardCombinationModel() : VXRecord(recordSchema()) {}

const VXRecordSchema &VXKeyBoardCombinationModel::recordSchema()
{
    static const VXRecordSchema schema{
        QStringLiteral("VXKeyBoardCombinationModel"),
        {
            {QStringLiteral("keyCode"), VXFieldType::Int, true, QVariant::fromValue<qlonglong>(0)},
            {QStringLiteral("flags"), VXFieldType::Int, true, QVariant::fromValue<qlonglong>(0)},
        },
        -1,
        [] { return std::make_shared<VXKeyBoardCombinationModel>(); },
    };
    return schema;
}
