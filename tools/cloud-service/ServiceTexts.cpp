/*
 * Chooses the text for a failure code, Chinese for "cn" and English for every other language code,
 * and fills in the number where the text has a place for it.
 */
#include "ServiceTexts.h"

#include "CloudService.h"

namespace ServiceTexts {

QString message(int code, const QString &languageCode, int arg)
{
    const bool cn = languageCode == QLatin1String("cn");
    QString text;
    switch (code) {
    case CloudService::TooManyAttempts:
        text = cn ? QStringLiteral("尝试次数过多，请%1分钟后再试。")
                  : QStringLiteral("Too many attempts. Please try again in %1 min.");
        break;
    case CloudService::NicknameTooLong:
        text = cn ? QStringLiteral("用户名不能超过64个字符。")
                  : QStringLiteral("The username should have at most 64 characters.");
        break;
    case CloudService::PasswordTooLong:
        text = cn ? QStringLiteral("密码不能超过1024个字符。")
                  : QStringLiteral("The password should have at most 1024 characters.");
        break;
    case CloudService::UnknownConfigType:
        text = cn ? QStringLiteral("不支持的配置类型。") : QStringLiteral("Unknown configuration type.");
        break;
    case CloudService::SignInExpired:
        text = cn ? QStringLiteral("登录已过期，请重新登录。")
                  : QStringLiteral("Your sign-in has expired. Please sign in again.");
        break;
    default:
        // Codes without a text of their own get a general one, which skips the placeholder step.
        return cn ? QStringLiteral("失败") : QStringLiteral("Failed");
    }
    // With arg 5 the first text ends in "5 min."; the others have no "%1", and QString::arg()
    // would log a warning for them.
    return text.contains(QLatin1String("%1")) ? text.arg(arg) : text;
}

} // namespace ServiceTexts
