/*
 * Holds the fixed choices for buttons and wheels in two lists, each built on first use and then
 * shared by reference. Their order is the order users see, so moving a row changes the settings
 * list.
 */
#include "model/VXFunctionOptions.h"

#include "model/VXActionKeys.h"

namespace VXFunctionOptions {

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
    // Each row is the function, then its key for up and for down: kActionSoundKey leads to
    // kActionSoundUp or kActionSoundDown.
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
    // Only the first column is compared, so a direction key such as kActionSoundUp finds nothing,
    // while kActionNoneKey is a row of its own and is found.
    for (const WheelOption &o : wheelOptions()) {
        if (o.actionKey == actionKey)
            return o;
    }
    return std::nullopt;
}

} // namespace VXFunctionOptions
