#include "util/VXStringExt.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cctype>
#include <cfloat>

namespace VXStringExt {

bool isValidateEmail(const QString &text)
{
    // Taken one UTF-16 unit at a time: units U+0800..U+FFFF (but not lone surrogates, which
    // have no UTF-8 form of their own) encode to three bytes.
    for (const QChar unit : text) {
        const char16_t u = unit.unicode();
        if (u >= 0x0800 && !unit.isSurrogate())
            return false;
    }
    // A word character as ICU counts it: letters and other alphabetic characters, combining
    // marks, decimal digits, connector punctuation and the zero-width (non-)joiner. PCRE's own
    // \w differs (it takes every number, superscripts and fractions too, but no marks).
    static const QString w = QStringLiteral("[\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\x{200C}\\x{200D}]");
    static const QRegularExpression pattern(
        QStringLiteral("\\A(?:%1+([-+.]%1+)*@%1+([-.]%1+)*\\.%1+([-.]%1+)*)\\z").arg(w));
    return pattern.match(text).hasMatch();
}

std::optional<QString> urlDecodedString(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    const QByteArray utf8 = text.toUtf8();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        if (c != '%') {
            bytes.append(c);
            continue;
        }
        if (i + 2 >= utf8.size())
            return std::nullopt;
        bool ok = false;
        const int value = utf8.mid(i + 1, 2).toInt(&ok, 16);
        const auto isHex = [](char h) { return std::isxdigit(static_cast<unsigned char>(h)); };
        if (!ok || !isHex(utf8.at(i + 1)) || !isHex(utf8.at(i + 2)))
            return std::nullopt;
        bytes.append(static_cast<char>(value));
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

QSizeF sizeWithMaxW(const QString &text, qreal maxWidth, const QFont &font)
{
    const QFontMetricsF metrics(font);
    const QRectF bounds(0, 0, maxWidth, FLT_MAX);
    return metrics.boundingRect(bounds, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text).size();
}

QSizeF sizeWithMaxH(const QString &text, qreal maxHeight, const QFont &font)
{
    const QFontMetricsF metrics(font);
    QSizeF size = metrics.boundingRect(QRectF(0, 0, FLT_MAX, maxHeight), Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop, text).size();
    size.setHeight(std::min(size.height(), maxHeight));
    return size;
}

} // namespace VXStringExt
