/*
 * Turns a mouse type into a fixed popup position. An unlisted type is no error: a button then gets
 * x = 0, a wheel the point (404, 254).
 */
#include "ui/settings/VXSettingOptions.h"

#include "model/VXActionKeys.h"

#include <QHash>

namespace VXSettingOptions {

QPointF buttonPopUpPoint(quint16 mouseType)
{
    static const QHash<quint16, qreal> xByType = {
        {VXUsageMiddle, 396},
        {VXUsageSideUp, 356},
        {VXUsageSideDown, 378},
    };
    return QPointF(xByType.value(mouseType, 0), 150);
}

QPointF wheelPopUpPoint(quint16 mouseType)
{
    return mouseType == VXUsageMiddleScrollWheel ? QPointF(420, 170) : QPointF(404, 254);
}

} // namespace VXSettingOptions
