#pragma once
// Messages of the reference service's own failure codes (1200 and up), which the application's
// text table does not have.
#include <QString>

namespace ServiceTexts {
// The message for code in "cn" or "en"; arg fills a "%1" in it.
QString message(int code, const QString &languageCode, int arg = 0);
} // namespace ServiceTexts
