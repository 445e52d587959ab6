/*
 * Turns words typed on the command line into usage numbers and stored keys, and usages back into
 * names. Both directions for controls read the same table. Functions, clicks and screenshot modes
 * share one loose comparison. The steps depend on each other: the usage selects the functions
 * allowed, the function key found there gives the value kind, and the kind tells which sort of
 * value is expected.
 */
#include "cli/VXCliControls.h"

#include "model/VXActionKeys.h"
#include "model/VXFunctionOptions.h"
#include "util/VXTexts.h"

namespace {
// The language used for every text that input is compared with, so the accepted words do not
// change with the session's language.
const QString kEnglish = QStringLiteral("en");

// A key matches its own spelling, its English display text and the extra words given.
bool names(const QString &key, const QString &englishText, const QString &text, const QStringList &words = {})
{
    const QString loose = VXCliLoose(text);
    // An empty English text is left out of the comparison, otherwise an empty argument would match
    // a key that has no text.
    if (loose == VXCliLoose(key) || (!englishText.isEmpty() && loose == VXCliLoose(englishText)))
        return true;
    // The extra words are not folded here, so callers must pass them in lower case and without
    // surplus blanks.
    return words.contains(loose);
}
} // namespace

QString VXCliLoose(const QString &text)
{
    // Compatibility forms go first, so that wide characters and special blanks are plain before
    // blanks are collapsed: " Volume－ " becomes "volume-". A blank inside a word stays, so "vol
    // ume" does not match "volume".
    return text.normalized(QString::NormalizationForm_KC).simplified().toCaseFolded();
}

const QList<VXCliControl> &VXCliControlList()
{
    static const QList<VXCliControl> controls = {
        {"middle", VXUsageMiddle},
        {"side-up", VXUsageSideUp},
        {"side-down", VXUsageSideDown},
        {"wheel", VXUsageMiddleScrollWheel},
        {"side-wheel", VXUsageSideScrollWheel},
    };
    return controls;
}

std::optional<quint16> VXCliControlUsage(const QString &text)
{
    bool isNumber = false;
    // Text that is not a decimal number gives 0 here, so the flag has to be tested along with the
    // value.
    const uint number = text.toUInt(&isNumber);
    for (const VXCliControl &c : VXCliControlList()) {
        if ((isNumber && number == c.usage) || text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.usage;
    }
    return std::nullopt;
}

QString VXCliControlName(quint16 usage)
{
    for (const VXCliControl &c : VXCliControlList())
        if (c.usage == usage)
            return QString::fromLatin1(c.name);
    // A usage outside the table is printed as its decimal number, so the name is not empty.
    return QString::number(usage);
}

QString VXCliControlDisplayName(quint16 usage)
{
    switch (usage) {
    case VXUsageMiddle: return VXText::middleButton();
    case VXUsageSideUp: return VXText::sideForward();
    case VXUsageSideDown: return VXText::sideBack();
    case VXUsageMiddleScrollWheel: return VXText::middleScrollWheel();
    case VXUsageSideScrollWheel: return VXText::sideScrollWheel();
    default: return QString();
    }
}

QStringList VXCliAllowedFunctions(quint16 usage)
{
    if (!VXIsWheelUsage(usage))
        return VXFunctionOptions::buttonActionKeys();
    QStringList keys;
    for (const auto &o : VXFunctionOptions::wheelOptions())
        keys << o.actionKey;
    return keys;
}

QString VXCliFunctionKey(quint16 usage, const QString &text)
{
    // Each key is tried with two English texts. The first match in list order wins, so a text
    // shared by two functions names the earlier one.
    for (const QString &key : VXCliAllowedFunctions(usage))
        if (names(key, VXActionDisplayName(key, kEnglish), text) || names(key, VXActionFormerName(key, kEnglish), text))
            return key;
    return QString();
}

// Expects the exact key, as VXCliFunctionKey() returns it, not typed text. A key without a branch
// here takes no value.
VXCliValueKind VXCliValueKindOf(const QString &actionKey)
{
    if (actionKey == QLatin1String(kActionOpenURL))
        return VXCliValueKind::Address;
    if (actionKey == QLatin1String(kActionOpenFile))
        return VXCliValueKind::File;
    if (actionKey == QLatin1String(kActionOpenFolder))
        return VXCliValueKind::Folder;
    if (actionKey == QLatin1String(kActionMouseChick))
        return VXCliValueKind::Click;
    if (actionKey == QLatin1String(kActionScreenCapture))
        return VXCliValueKind::ScreenShot;
    if (actionKey == QLatin1String(kActionKeyBoardCombination))
        return VXCliValueKind::Shortcut;
    return VXCliValueKind::None;
}

QString VXCliClickKey(const QString &text)
{
    const struct {
        const char *key;
        const char *word;
    } clicks[] = {
        {kMouseChickLeftKey, "left"},
        {kMouseChickLeftDoubleKey, "double"},
        {kMouseChickLeftTripleKey, "triple"},
        {kMouseChickRightKey, "right"},
    };
    for (const auto &c : clicks) {
        const QString key = QString::fromLatin1(c.key);
        if (names(key, VXClickDisplayName(key, kEnglish), text, {QString::fromLatin1(c.word)}))
            return key;
    }
    return QString();
}

// For "area, clipboard" the first word sets *shotMode and the second *saveMode; the blank is
// folded away in names(). Both targets must be null strings on entry, and one may already be set
// when the result is false. An empty text, or "area," with its trailing comma, yields an empty
// word and fails.
bool VXCliScreenShotKeys(const QString &text, QString *shotMode, QString *saveMode)
{
    const struct {
        const char *key;
        const char *word;
        bool isShotMode;
    } modes[] = {
        {kScreenCaptureFullKey, "full", true},
        {kScreenCaptureWindowKey, "window", true},
        {kScreenCaptureAreaKey, "area", true},
        {kScreenCaptureSaveFileKey, "file", false},
        {kScreenCaptureSaveShearPlateKey, "clipboard", false},
    };
    const QStringList words = text.split(QLatin1Char(','));
    if (words.size() > 2)
        return false;
    for (const QString &word : words) {
        bool found = false;
        for (const auto &m : modes) {
            const QString key = QString::fromLatin1(m.key);
            if (!names(key, VXScreenShotDisplayName(key, kEnglish), word, {QString::fromLatin1(m.word)}))
                continue;
            QString *target = m.isShotMode ? shotMode : saveMode;
            // A target that is no longer null means its kind was already named, so "full,area" is
            // refused.
            if (!target->isNull())
                return false;
            *target = key;
            found = true;
            break;
        }
        if (!found)
            return false;
    }
    return true;
}
