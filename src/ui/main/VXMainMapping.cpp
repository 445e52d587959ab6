#include "ui/main/VXMainMapping.h"

#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"

namespace VXMainMapping {

const QList<quint16> &indicatorUsages()
{
    static const QList<quint16> usages{VXUsageMiddleScrollWheel, VXUsageMiddle, VXUsageSideDown, VXUsageSideUp,
                                       VXUsageSideScrollWheel};
    return usages;
}

QStringList indicatorNames()
{
    const auto mgr = VXMouseStoreMgr::mouseForApp(QString::fromLatin1(kAppNameAllKey));
    QStringList names;
    for (quint16 usage : indicatorUsages()) {
        const auto entry = mgr ? mgr->getMouseKeyModel(usage) : nullptr;
        names << (entry ? VXControlFunctionName(entry->actionKey(), entry->chickActionKey()) : QString());
    }
    return names;
}

void restoreDefaults()
{
    VXMouseStoreMgr::mouseForApp(QString::fromLatin1(kAppNameAllKey));
    VXMouseStoreMgr::deleteAllObjs();
}

} // namespace VXMainMapping
