#include "EmailAddress.h"

#include <QList>

#include <unicode/stringoptions.h>
#include <unicode/ustring.h>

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

// Full case folding (ß → ss, İ → i̇), which QString::toCaseFolded (one character to one) lacks.
QString foldCase(const QString &text)
{
    const auto *source = reinterpret_cast<const UChar *>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t needed = u_strFoldCase(nullptr, 0, source, length, U_FOLD_CASE_DEFAULT, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return {};
    QString folded(needed, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    u_strFoldCase(reinterpret_cast<UChar *>(folded.data()), needed, source, length, U_FOLD_CASE_DEFAULT, &status);
    return U_FAILURE(status) ? QString() : folded;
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
    // Folding may undo the composition of the normal form; composing again makes one key of
    // every spelling.
    const QString folded = foldCase(trimmed.normalized(QString::NormalizationForm_KC)).normalized(QString::NormalizationForm_KC);
    if (folded.isEmpty())
        return Check::Invalid;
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
