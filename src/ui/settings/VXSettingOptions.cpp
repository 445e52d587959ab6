#include "ui/settings/VXSettingOptions.h"

#include "model/VXActionKeys.h"

#include <QHash>

namespace VXSettingOptions {

const QList<QString> &buttonActionKeys()
{
    static const QList<QString> keys = {
        kActionNoneKey,       kActionShowDesktop,  kActionLaunchpad,   kActionMissionControl,
        kActionApplicationWindows, kActionITunesPlay, kActionBrightenssDown, kActionBrightenssUp,
        kActionSoundMute,     kActionSoundDown,    kActionSoundUp,     kActionOpenURL,
        kActionOpenFile,      kActionOpenFolder,   kActionScreenCapture, kActionMouseChick,
        kActionBack,          kActionForward,      kActionKeyBoardCombination,
    };
    return keys;
}

const QList<WheelOption> &wheelOptions()
{
    static const QList<WheelOption> options = {
        {kActionNoneKey, kActionNoneKey, kActionNoneKey},
        {kActionBrightenssKey, kActionBrightenssUp, kActionBrightenssDown},
        {kActionSoundKey, kActionSoundUp, kActionSoundDown},
        // Switching applications ignores the direction.
        {kActionAppNavKey, kActionNoneKey, kActionNoneKey},
        {kActionDesktopKey, kActionNextSpaceKey, kActionPreviousSpaceKey},
    };
    return options;
}

std::optional<WheelOption> wheelOption(const QString &actionKey)
{
    for (const WheelOption &o : wheelOptions()) {
        if (o.actionKey == actionKey)
            return o;
    }
    return std::nullopt;
}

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
