#include "store/VXScreenShotModel.h"

#include "engine/VXActionKeys.h"

VXScreenShotModel::VXScreenShotModel() : VXRecord(recordSchema()) {}

const VXRecordSchema &VXScreenShotModel::recordSchema()
{
    static const VXRecordSchema schema{
        QStringLiteral("VXScreenShotModel"),
        {
            {QStringLiteral("shotMode"), VXFieldType::String, false, QString::fromLatin1(kScreenCaptureFullKey)},
            {QStringLiteral("saveMode"), VXFieldType::String, false, QString::fromLatin1(kScreenCaptureSaveFileKey)},
        },
        -1,
        [] { return std::make_shared<VXScreenShotModel>(); },
    };
    return schema;
}
