#pragma once
// The vocabulary shared by the engine, the store, the screens and the cloud scheme: mouse
// types, action keys and their sub-keys. Compared literally everywhere, so reproduced byte
// for byte ("BrightenssUp", "MouseChick", "kScreenCaptureSaveShearPlateKey").
#include <QString>

// Usage numbers of the mouse's controls in the HID reports.
enum VXMouseUsage : quint16 {
    VXUsageLeft = 1,
    VXUsageRight = 2,
    VXUsageMiddle = 3,
    VXUsageSideDown = 4,
    VXUsageSideUp = 5,
    VXUsageMiddleScrollWheel = 56,
    VXUsageSideScrollWheel = 568,
    // The pointer's movement (generic desktop X and Y).
    VXUsagePointerX = 48,
    VXUsagePointerY = 49,
};

// The application name of the mapping that applies to all applications.
inline constexpr char kAppNameAllKey[] = "kAppNameAllKey";

// Mouse types (keyName of a control entry).
inline constexpr char VXMouseTypeMiddle[] = "VXMouseTypeMiddle";
inline constexpr char VXMouseTypeSideUp[] = "VXMouseTypeSideUp";
inline constexpr char VXMouseTypeSideDown[] = "VXMouseTypeSideDown";
inline constexpr char VXMouseTypeMiddleScrollWheel[] = "VXMouseTypeMiddleScrollWheel";
inline constexpr char VXMouseTypeSideScrollWheel[] = "VXMouseTypeSideScrollWheel";
inline constexpr char VXMouseTypeRight[] = "VXMouseTypeRight";

// Button action keys.
inline constexpr char kActionNoneKey[] = "kActionNoneKey";
inline constexpr char kActionShowDesktop[] = "showDesktop";
inline constexpr char kActionLaunchpad[] = "Launchpad";
inline constexpr char kActionMissionControl[] = "Mission Control";
inline constexpr char kActionApplicationWindows[] = "applicationWindows";
inline constexpr char kActionITunesPlay[] = "iTunesPlay";
inline constexpr char kActionBrightenssDown[] = "BrightenssDown";
inline constexpr char kActionBrightenssUp[] = "BrightenssUp";
inline constexpr char kActionSoundMute[] = "SoundMute";
inline constexpr char kActionSoundDown[] = "SoundDown";
inline constexpr char kActionSoundUp[] = "SoundUp";
inline constexpr char kActionOpenURL[] = "OpenURL";
inline constexpr char kActionOpenFile[] = "OpenFile";
inline constexpr char kActionOpenFolder[] = "OpenFolder";
inline constexpr char kActionScreenCapture[] = "screencapture";
inline constexpr char kActionMouseChick[] = "MouseChick";
inline constexpr char kActionBack[] = "Back";
inline constexpr char kActionForward[] = "Forward";
inline constexpr char kActionKeyBoardCombination[] = "KeyBoardCombination";
inline constexpr char kActionSearchWindow[] = "SearchWindow";
inline constexpr char kActionIlluminationUp[] = "IlluminationUp";
inline constexpr char kActionIlluminationDown[] = "IlluminationDown";
inline constexpr char kActionIlluminationToggle[] = "IlluminationToggle";
inline constexpr char kActionNotificationKey[] = "kActionNotificationKey";

// Wheel action keys.
inline constexpr char kActionBrightenssKey[] = "kActionBrightenssKey";
inline constexpr char kActionSoundKey[] = "kActionSoundKey";
inline constexpr char kActionAppNavKey[] = "kActionAppNavKey";
inline constexpr char kActionDesktopKey[] = "kActionDesktopKey";

// Space sub-keys (wheel sub-keys only).
inline constexpr char kActionNextSpaceKey[] = "kActionNextSpaceKey";
inline constexpr char kActionPreviousSpaceKey[] = "kActionPreviousSpaceKey";

// Click keys (chickActionKey).
inline constexpr char kMouseChickLeftKey[] = "kMouseChickLeftKey";
inline constexpr char kMouseChickLeftDoubleKey[] = "kMouseChickLeftDoubleKey";
inline constexpr char kMouseChickLeftTripleKey[] = "kMouseChickLeftTripleKey";
inline constexpr char kMouseChickRightKey[] = "kMouseChickRightKey";

// Screenshot keys (shotMode, saveMode).
inline constexpr char kScreenCaptureFullKey[] = "kScreenCaptureFullKey";
inline constexpr char kScreenCaptureWindowKey[] = "kScreenCaptureWindowKey";
inline constexpr char kScreenCaptureAreaKey[] = "kScreenCaptureAreaKey";
inline constexpr char kScreenCaptureSaveFileKey[] = "kScreenCaptureSaveFileKey";
inline constexpr char kScreenCaptureSaveShearPlateKey[] = "kScreenCaptureSaveShearPlateKey";

// The mouse type of a usage number; a null QString (none) outside the table.
QString VXMouseTypeName(quint16 usage);
// The usage number of a mouse type; 0 for an unknown type.
quint16 VXMouseUsageForType(const QString &mouseType);
// The display text of an action key in the current language; null for keys outside the table
// (click keys and screenshot keys included).
QString VXActionDisplayName(const QString &actionKey);
// The same in a given language ("cn" or "en"), whatever the current one is.
QString VXActionDisplayName(const QString &actionKey, const QString &languageCode);
// The name the function had before it was shown by what it does on a Linux desktop
// ("Launchpad", "Finder back"); the same as the display text for every other key. Kept so
// that the command line still understands the older names.
QString VXActionFormerName(const QString &actionKey, const QString &languageCode);
// The display text of a click key; null for anything else.
QString VXClickDisplayName(const QString &clickKey);
QString VXClickDisplayName(const QString &clickKey, const QString &languageCode);
// The display text of a screenshot key (shotMode or saveMode); null for anything else.
QString VXScreenShotDisplayName(const QString &screenShotKey);
QString VXScreenShotDisplayName(const QString &screenShotKey, const QString &languageCode);
// The system key code of a media or brightness key; 0 for any other key.
int VXSystemKeyCode(const QString &actionKey);
// The label beside the mouse picture: the click's text for "MouseChick", else the action's.
QString VXControlFunctionName(const QString &actionKey, const QString &chickActionKey);
// Whether a usage number is one of the two wheels.
inline bool VXIsWheelUsage(quint16 usage)
{
    return usage == VXUsageMiddleScrollWheel || usage == VXUsageSideScrollWheel;
}
