/*
 * Translates the stored keys into texts and numbers. Mouse types are matched with usage numbers in
 * both directions, and action keys go through a table of text numbers to VXText, unless a Linux
 * name is found first. The overloads without a language pass the current one on to those that take
 * it. Keys are compared exactly, and an unknown one gives a null string or 0 rather than an error,
 * so callers have to test for that.
 */
#include "model/VXActionKeys.h"

#include "util/VXPlatformTexts.h"
#include "util/VXTexts.h"

#include <QHash>

namespace {

// Keys to text-table entries; a table built once and kept for the life of the process.
const QHash<QString, int> &actionTexts()
{
    // -1: shown as the key itself.
    static const QHash<QString, int> full = [] {
        // Each number is the entry handed to VXText::entry, so it has to stay in step with the
        // text table: kActionSoundMute shows entry 8. A key left out here has no former name, and
        // no display name either unless VXText supplies a Linux one.
        QHash<QString, int> t;
        t.insert(kActionNoneKey, 60);
        t.insert(kActionShowDesktop, 1);
        t.insert(kActionLaunchpad, -1);
        t.insert(kActionMissionControl, -1);
        t.insert(kActionApplicationWindows, 2);
        t.insert(kActionITunesPlay, 3);
        t.insert(kActionBrightenssDown, 4);
        t.insert(kActionBrightenssUp, 5);
        t.insert(kActionSoundMute, 8);
        t.insert(kActionSoundDown, 6);
        t.insert(kActionSoundUp, 7);
        t.insert(kActionOpenURL, 9);
        t.insert(kActionOpenFile, 10);
        t.insert(kActionOpenFolder, 11);
        t.insert(kActionScreenCapture, 12);
        t.insert(kActionMouseChick, 15);
        t.insert(kActionBack, 21);
        t.insert(kActionForward, 20);
        t.insert(kActionKeyBoardCombination, 26);
        t.insert(kActionSearchWindow, 25);
        t.insert(kActionIlluminationUp, 23);
        t.insert(kActionIlluminationDown, 22);
        t.insert(kActionIlluminationToggle, 24);
        t.insert(kActionNotificationKey, 33);
        t.insert(kActionBrightenssKey, 30);
        t.insert(kActionSoundKey, 31);
        t.insert(kActionAppNavKey, 32);
        t.insert(kActionDesktopKey, 34);
        t.insert(kActionNextSpaceKey, 29);
        t.insert(kActionPreviousSpaceKey, 28);
        return t;
    }();
    return full;
}

} // namespace

QString VXMouseTypeName(quint16 usage)
{
    // The left button and the pointer axes have usage numbers but no type name, so they end in the
    // default like unknown numbers.
    switch (usage) {
    case VXUsageMiddle:
        return QString::fromLatin1(VXMouseTypeMiddle);
    case VXUsageSideUp:
        return QString::fromLatin1(VXMouseTypeSideUp);
    case VXUsageSideDown:
        return QString::fromLatin1(VXMouseTypeSideDown);
    case VXUsageMiddleScrollWheel:
        return QString::fromLatin1(VXMouseTypeMiddleScrollWheel);
    case VXUsageSideScrollWheel:
        return QString::fromLatin1(VXMouseTypeSideScrollWheel);
    case VXUsageRight:
        return QString::fromLatin1(VXMouseTypeRight);
    default:
        return QString();
    }
}

quint16 VXMouseUsageForType(const QString &mouseType)
{
    // Reverses VXMouseTypeName by trying its names in turn, which keeps the spelling in one place.
    // A control added there must be added to this list too, or its name gives 0. A null or empty
    // string matches none of them.
    for (quint16 usage : {VXUsageMiddle, VXUsageSideUp, VXUsageSideDown, VXUsageMiddleScrollWheel,
                          VXUsageSideScrollWheel, VXUsageRight})
        if (VXMouseTypeName(usage) == mouseType)
            return usage;
    return 0;
}

QString VXActionDisplayName(const QString &actionKey)
{
    return VXActionDisplayName(actionKey, VXCurrentLanguage());
}

QString VXActionDisplayName(const QString &actionKey, const QString &languageCode)
{
    const QString linuxName = VXText::linuxFunctionName(actionKey, languageCode);
    // Only a null Linux name falls back to the former one; an empty but non-null name would be
    // shown as it is.
    return linuxName.isNull() ? VXActionFormerName(actionKey, languageCode) : linuxName;
}

QString VXActionFormerName(const QString &actionKey, const QString &languageCode)
{
    const auto &table = actionTexts();
    // Searching with an iterator keeps a missing key, which gives null, apart from one stored as
    // -1, which gives the key.
    const auto it = table.constFind(actionKey);
    if (it == table.cend())
        return QString();
    // Launchpad and Mission Control are shown as the key itself in both languages.
    if (it.value() < 0)
        return actionKey;
    return VXText::entry(it.value(), languageCode);
}

QString VXClickDisplayName(const QString &clickKey)
{
    return VXClickDisplayName(clickKey, VXCurrentLanguage());
}

// Entries 16 to 19 are the clicks themselves; entry 15 in the action table names the function that
// performs them. An action key passed here gives null.
QString VXClickDisplayName(const QString &clickKey, const QString &languageCode)
{
    if (clickKey == QLatin1String(kMouseChickLeftKey))
        return VXText::entry(16, languageCode);
    if (clickKey == QLatin1String(kMouseChickLeftDoubleKey))
        return VXText::entry(17, languageCode);
    if (clickKey == QLatin1String(kMouseChickLeftTripleKey))
        return VXText::entry(18, languageCode);
    if (clickKey == QLatin1String(kMouseChickRightKey))
        return VXText::entry(19, languageCode);
    return QString();
}

QString VXScreenShotDisplayName(const QString &screenShotKey)
{
    return VXScreenShotDisplayName(screenShotKey, VXCurrentLanguage());
}

// Serves both settings of a screenshot, since their keys do not overlap: the first three name what
// is captured, the last two where it goes. "Window" is fixed text and ignores the language.
QString VXScreenShotDisplayName(const QString &screenShotKey, const QString &languageCode)
{
    if (screenShotKey == QLatin1String(kScreenCaptureFullKey))
        return VXText::entry(13, languageCode);
    if (screenShotKey == QLatin1String(kScreenCaptureWindowKey))
        return QStringLiteral("Window");
    if (screenShotKey == QLatin1String(kScreenCaptureAreaKey))
        return VXText::entry(14, languageCode);
    if (screenShotKey == QLatin1String(kScreenCaptureSaveFileKey))
        return VXText::entry(63, languageCode);
    if (screenShotKey == QLatin1String(kScreenCaptureSaveShearPlateKey))
        return VXText::entry(64, languageCode);
    return QString();
}

// A result of 0 is ambiguous: it is the code of kActionSoundUp and also the answer for a key
// outside the table, such as kActionOpenURL. Callers must know that the key is a media or
// brightness key before using the number.
int VXSystemKeyCode(const QString &actionKey)
{
    static const QHash<QString, int> codes = {
        {kActionSoundUp, 0},          {kActionSoundDown, 1},         {kActionBrightenssUp, 2},
        {kActionBrightenssDown, 3},   {kActionSoundMute, 7},         {kActionITunesPlay, 16},
        {kActionIlluminationUp, 21},  {kActionIlluminationDown, 22}, {kActionIlluminationToggle, 23},
    };
    return codes.value(actionKey, 0);
}

QString VXControlFunctionName(const QString &actionKey, const QString &chickActionKey)
{
    // The click key counts only for this action. If it is unknown the label is null; it does not
    // fall back to the action's own text.
    if (actionKey == QLatin1String(kActionMouseChick))
        return VXClickDisplayName(chickActionKey);
    return VXActionDisplayName(actionKey);
}
