/*
 * Decides between the language codes "cn" and "en" and remembers the answer. The preferred
 * languages come from the stored setting or, when there is none, from the system; the first entry
 * alone settles the code. The result stays in the caches until they are cleared, so a later change
 * of the setting has no effect on a running process.
 */
#include "util/VXTexts.h"

#include <QLocale>
#include <QSettings>

namespace {
// Two independent caches, as callers of VXIsEnglish and of the texts may run first.
QString g_languageCache;
// Holds a language code, not a flag. Empty means not decided yet, which works because decide
// returns "cn" or "en".
QString g_englishCache;

QString decide()
{
    return VXLanguageCodeForPreferredLanguages(VXPreferredLanguages());
}
} // namespace

// Matches by prefix: "zh-Hans-CN" and "zh-SG" give "cn", while "zh-Hant-TW" gives "en". Later
// entries do not count, so French followed by "zh-Hans" is "en".
QString VXLanguageCodeForPreferredLanguages(const QStringList &preferred)
{
    if (preferred.isEmpty())
        return QStringLiteral("en");
    const QString &first = preferred.first();
    if (first.startsWith(QLatin1String("zh-Hans")) || first.startsWith(QLatin1String("zh-SG")))
        return QStringLiteral("cn");
    return QStringLiteral("en");
}

QStringList VXPreferredLanguages()
{
    QSettings settings;
    const QVariant stored = settings.value(QStringLiteral("AppleLanguages"));
    // A stored value wins even when its list is empty; the system is then not asked and the code
    // becomes "en".
    if (stored.isValid()) {
        QStringList list = stored.toStringList();
        if (list.isEmpty() && stored.typeId() == QMetaType::QString)
            list << stored.toString();
        return list;
    }
    // QLocale gives "zh-Hans-CN" style names for the system's UI languages when asked with
    // the script; uiLanguages() alone may omit it ("zh-CN").
    QStringList result;
    for (const QString &name : QLocale::system().uiLanguages()) {
        const QLocale locale(name);
        // A name QLocale cannot interpret turns into the C locale; the original name is kept so
        // that it still holds its place in the order.
        if (locale.language() == QLocale::C) {
            result << name;
            continue;
        }
        const QString lang = QLocale::languageToCode(locale.language());
        const QString script = QLocale::scriptToCode(locale.script());
        const QString territory = QLocale::territoryToCode(locale.territory());
        QString tag = lang;
        if (!script.isEmpty())
            tag += QLatin1Char('-') + script;
        if (!territory.isEmpty())
            tag += QLatin1Char('-') + territory;
        result << tag;
    }
    return result;
}

QString VXCurrentLanguage()
{
    if (g_languageCache.isEmpty())
        g_languageCache = decide();
    return g_languageCache;
}

bool VXIsEnglish()
{
    if (g_englishCache.isEmpty())
        g_englishCache = decide();
    return g_englishCache == QLatin1String("en");
}

void VXResetLanguageCacheForTesting()
{
    g_languageCache.clear();
    g_englishCache.clear();
}
