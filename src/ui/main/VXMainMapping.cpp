/*
 * Fixes which controls the main screen covers and derives an entry's display name from its two
 * action keys, giving an empty string for a null entry.
 */
#include "ui/main/VXMainMapping.h"

#include "model/VXActionKeys.h"
#include "store/VXMouseKeyModel.h"

namespace VXMainMapping {

const QList<quint16> &indicatorUsages()
{
    static const QList<quint16> usages{VXUsageMiddleScrollWheel, VXUsageMiddle, VXUsageSideDown, VXUsageSideUp,
                                       VXUsageSideScrollWheel};
    return usages;
}

QString indicatorName(const std::shared_ptr<VXMouseKeyModel> &entry)
{
    return entry ? VXControlFunctionName(entry->actionKey(), entry->chickActionKey()) : QString();
}

} // namespace VXMainMapping
