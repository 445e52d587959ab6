/*
 * Checks form entries locally and returns the first message that applies, or an empty string.
 * Where a form has several checks, blanks are tested first, then the password comparison in
 * changedPassword(), then the address format in emailError().
 */
#include "ui/account/VXAccountChecks.h"

#include "util/VXStringExt.h"
#include "util/VXTexts.h"

namespace {
QString emailError(const QString &email)
{
    return VXStringExt::isValidateEmail(email) ? QString() : VXText::enterTheCorrectEmailAddress();
}
} // namespace

namespace VXAccountChecks {

QString signIn(const QString &email, const QString &password)
{
    if (email.isEmpty())
        return VXText::eMailShouldNotBeBlank();
    if (password.isEmpty())
        return VXText::passwordShouldNotBeBlank();
    return emailError(email);
}

QString signUp(const QString &nickname, const QString &email, const QString &password, const QString &rePassword)
{
    // The order decides which message shows: a nickname with no e-mail and two differing passwords
    // gives the e-mail message.
    if (nickname.isEmpty())
        return VXText::usernameShouldNotBeBlank();
    if (email.isEmpty())
        return VXText::eMailShouldNotBeBlank();
    if (password.isEmpty())
        return VXText::passwordShouldNotBeBlank();
    if (rePassword.isEmpty())
        return VXText::confirmPasswordShouldNotBeBlank();
    const QString mismatch = changedPassword(password, rePassword);
    return mismatch.isEmpty() ? emailError(email) : mismatch;
}

QString recoveryEmail(const QString &email)
{
    return email.isEmpty() ? VXText::eMailShouldNotBeBlank() : emailError(email);
}

QString verificationCode(const QString &code)
{
    return code.isEmpty() ? VXText::verificationCodeShouldNotBeBlank() : QString();
}

QString newPassword(const QString &password, const QString &rePassword)
{
    // "abc" with "" asks for the confirmation; "" with "abc", or two blanks, asks for the
    // password.
    if (!password.isEmpty() && rePassword.isEmpty())
        return VXText::confirmPasswordShouldNotBeBlank();
    if (password.isEmpty())
        return VXText::passwordShouldNotBeBlank();
    return changedPassword(password, rePassword);
}

QString changedPassword(const QString &newPassword, const QString &reNewPassword)
{
    // Two empty entries are equal and pass, so signUp() and newPassword() rule out blanks before
    // calling this.
    return newPassword == reNewPassword ? QString() : VXText::thePasswordsShouldBeTheSame();
}

} // namespace VXAccountChecks
