#pragma once
// String helpers used by the forms and the open actions: e-mail check, percent-decoding,
// and measuring text in a font.
#include <QFont>
#include <QSizeF>
#include <QString>

#include <optional>

namespace VXStringExt {

// True when the text is an acceptable e-mail address: no character whose UTF-8 form has
// three bytes (Chinese, full-width forms), and the whole text matches the address pattern.
bool isValidateEmail(const QString &text);

// Every percent escape replaced by what it encodes as UTF-8; nullopt when the escapes do not
// form valid UTF-8 (or are malformed).
std::optional<QString> urlDecodedString(const QString &text);

// Size of the text in the font wrapped to maxWidth (height unbounded).
QSizeF sizeWithMaxW(const QString &text, qreal maxWidth, const QFont &font);
// Size of the text in the font on one line, height limited to maxHeight.
QSizeF sizeWithMaxH(const QString &text, qreal maxHeight, const QFont &font);

} // namespace VXStringExt
