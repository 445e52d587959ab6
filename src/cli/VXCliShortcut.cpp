#include "cli/VXCliShortcut.h"

#include "cli/VXCliControls.h"
#include "engine/VXKeyBoardCombination.h"
#include "engine/VXKeyBoardListener.h"
#include "model/VXKeyFlags.h"
#include "platform/VXKeyLookup.h"

#include <QHash>
#include <QKeySequence>

namespace {

std::optional<quint64> modifierFlag(const QString &word)
{
    const QString loose = VXCliLoose(word);
    for (const auto &[flag, name] : VXModifierNames())
        if (loose == VXCliLoose(name) || QString(loose).remove(QLatin1Char(' ')) == VXCliLoose(name).remove(QLatin1Char(' ')))
            return flag;
    // Other names for the same keys: the Mac names earlier versions showed, and the ones Linux
    // keyboards and desktops use.
    static const QHash<QString, quint64> aliases = {
        {QStringLiteral("ctrl"), VXFlagControl},     {QStringLiteral("option"), VXFlagOption},
        {QStringLiteral("command"), VXFlagCommand}, {QStringLiteral("meta"), VXFlagCommand},
        {QStringLiteral("cmd"), VXFlagCommand},     {QStringLiteral("win"), VXFlagCommand},
        {QStringLiteral("caps"), VXFlagCapsLock},
    };
    const auto it = aliases.constFind(loose);
    if (it != aliases.cend())
        return it.value();
    return std::nullopt;
}

std::optional<quint16> virtualKey(const QString &word)
{
    // The names the recorder shows first ("DELETE" is the key left of the backspace position).
    const QString loose = VXCliLoose(word);
    for (quint16 code = 0; code < 128; ++code) {
        const QString name = VXKeyName(code);
        if (!name.isEmpty() && VXCliLoose(name) == loose)
            return code;
    }
    const VXKeyLookup *keys = VXKeyLookup::current();
    if (!keys)
        return std::nullopt;
    // A character of the keyboard ("t", "T", "{").
    if (word.size() == 1)
        if (auto vk = keys->virtualKeyForCharacter(word.at(0).unicode()))
            return vk;
    // Any other key Qt has a name for ("PgUp", "Backspace", "F13").
    const QKeySequence sequence = QKeySequence::fromString(word, QKeySequence::PortableText);
    if (sequence.count() == 1 && sequence[0].keyboardModifiers() == Qt::NoModifier)
        return keys->virtualKeyForQtKey(sequence[0].key());
    return std::nullopt;
}

} // namespace

bool VXCliParseShortcut(const QString &text, quint64 *flags, quint16 *keyCode, QString *problem)
{
    const QStringList words = text.split(QLatin1Char('+'));
    VXCapturedKey key;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString word = words.at(i).trimmed();
        if (word.isEmpty()) {
            *problem = QStringLiteral("\"%1\" has an empty part; write keys joined by +, such as ctrl+shift+t").arg(text);
            return false;
        }
        if (i + 1 < words.size()) {
            const auto flag = modifierFlag(word);
            if (!flag) {
                *problem = QStringLiteral("\"%1\" is no modifier (use ctrl, shift, alt, super, caps lock, fn or num; "
                                          "command and option also name super and alt)")
                               .arg(word);
                return false;
            }
            key.flags |= *flag;
        } else {
            key.virtualKey = virtualKey(word);
            if (!key.virtualKey) {
                *problem = QStringLiteral("\"%1\" names no key this shortcut can use").arg(word);
                return false;
            }
        }
    }
    // The recorder's own rule: a modifier alone is no shortcut; keys carry their implicit flags.
    if (!VXKeyBoardListener::translate(key, flags, keyCode)) {
        *problem = QStringLiteral("\"%1\" is a modifier alone; a shortcut needs a key").arg(text);
        return false;
    }
    // Key code 0 without flags is how an empty shortcut is stored (and never replayed): the
    // one key that has code 0 needs a modifier to be told from it.
    if (*flags == 0 && *keyCode == 0) {
        *problem = QStringLiteral("\"%1\" alone cannot be stored: without a modifier this key reads as no "
                                  "shortcut; add one, such as ctrl+%1")
                       .arg(text.trimmed());
        return false;
    }
    return true;
}
