#include "agent/VXAgentDispatch.h"

#include "engine/VXMouseKey.h"
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStoreFollower.h"

QString VXAgentDispatch::recordNameFor(const QString &frontmost)
{
    const QString all = QString::fromLatin1(kAppNameAllKey);
    // Only an existing record counts: looking a name up by the usual way would create one.
    if (frontmost.isEmpty() || frontmost == all || !VXMouseStoreMgr::checkAppConfigIsExist(frontmost))
        return all;
    return frontmost;
}

void VXAgentDispatch::perform(VXMouseKey &key, const QString &frontmost)
{
    VXStoreFollower::shared()->check();
    key.dealMouseKeyEventForApp(recordNameFor(frontmost));
}
