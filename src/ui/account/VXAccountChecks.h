#pragma once
// The local checks of the account forms, run before anything is sent. Each returns the text
// for the form's error row, or "" when the entries may be sent. Entries are taken as typed.
#include <QString>

namespace VXAccountChecks {

// Sign-in: e-mail, then password, must be filled in; then the e-mail must be an address.
QString signIn(const QString &email, const QString &password);
// Sign-up: the first empty field in form order; then the passwords must agree; then the
// e-mail must be an address.
QString signUp(const QString &nickname, const QString &email, const QString &password, const QString &rePassword);
// Forgotten password, first step: the e-mail must be filled in and be an address.
QString recoveryEmail(const QString &email);
// Second step: the code must not be empty (blanks are a code).
QString verificationCode(const QString &code);
// Last step: both entries filled in ("Confirm password" only when it alone is empty), then equal.
QString newPassword(const QString &password, const QString &rePassword);
// Account page: the new password and its confirmation must agree.
QString changedPassword(const QString &newPassword, const QString &reNewPassword);

} // namespace VXAccountChecks
