#include "EmailAddress.h"

#include <QList>

namespace EmailAddress {
namespace {

// Characters that render as nothing though they are letters or marks by category.
bool defaultIgnorable(char32_t c)
{
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5
        || (c >= 0x180B && c <= 0x180F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFFA0
        || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool visible(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return !defaultIgnorable(c);
    }
}

} // namespace

Check normalise(const QString &raw, std::string *key)
{
    qsizetype begin = 0, end = raw.size();
    while (begin < end && raw.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && raw.at(end - 1) == QLatin1Char(' '))
        --end;
    if (begin == end)
        return Check::Empty;
    const QString trimmed = raw.mid(begin, end - begin);
    // A lone surrogate would turn into a visible replacement character below.
    if (!trimmed.isValidUtf16())
        return Check::Invalid;
    // Check the text as sent: normalisation could turn some invisible characters into nothing.
    for (const char32_t c : trimmed.toUcs4())
        if (!visible(c))
            return Check::Invalid;
    const QString folded = trimmed.normalized(QString::NormalizationForm_KC).toCaseFolded();
    for (const char32_t c : folded.toUcs4())
        if (!visible(c))
            return Check::Invalid;
    const qsizetype at = folded.indexOf(QLatin1Char('@'));
    if (at <= 0 || folded.indexOf(QLatin1Char('.'), at) < 0)
        return Check::Invalid;
    const QByteArray utf8 = folded.toUtf8();
    if (utf8.size() > 254)
        return Check::Invalid;
    *key = utf8.toStdString();
    return Check::Ok;
}

} // namespace EmailAddress
